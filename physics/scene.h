#pragma once

#include <vector>

class CourseElement;

// The ordered list of everything drawn each frame and that the ball can hit:
// the ball first, then the course pieces in the order they were added. The
// order is the game's: elements are drawn in it and the ball mover meets
// pieces in it. Some pieces are hazards, which send the ball back. The scene
// never creates, copies or deletes an element; it only holds the pointers.
class Scene {
public:
    using Iterator = std::vector<CourseElement*>::const_iterator;

    // Appends after the last element.
    void add(CourseElement* element);

    // The first element (the ball). Only on a non-empty scene.
    CourseElement* front() const;
    // The element added last. Only on a non-empty scene.
    CourseElement* back() const;

    Iterator begin() const;
    Iterator end() const;

    // Holds nothing again, no hazard either: another hole is about to be built.
    void clear();

    // The element, already added, is a hazard.
    void markHazard(CourseElement* element);
    // The hazards in the order they were marked.
    const std::vector<CourseElement*>& hazards() const;

private:
    std::vector<CourseElement*> elements;
    std::vector<CourseElement*> hazardElements;
};
