/*
 * Keeps two independent pointer lists: marking a hazard does not add it to the walked one.
 */
#include "physics/scene.h"

void Scene::add(CourseElement* element) {
    // May reallocate, which invalidates iterators already taken from begin() or end().
    elements.push_back(element);
}

CourseElement* Scene::front() const {
    return elements.front();
}

CourseElement* Scene::back() const {
    return elements.back();
}

Scene::Iterator Scene::begin() const {
    return elements.begin();
}

Scene::Iterator Scene::end() const {
    return elements.end();
}

void Scene::markHazard(CourseElement* element) {
    hazardElements.push_back(element);
}

const std::vector<CourseElement*>& Scene::hazards() const {
    return hazardElements;
}

void Scene::clear() {
    elements.clear();
    hazardElements.clear();
}
