/*
 * Checks that a scene walks its elements in the order they were added and does not delete them.
 * Each Marker writes its lifetime into a bool held by the test, which can be read even after the
 * marker is gone. The first test lets the scene end while the markers are still owned elsewhere,
 * then reads the flags.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "physics/course_element.h"
#include "physics/scene.h"

namespace {

// An element that knows whether it is still alive.
class Marker : public CourseElement {
public:
    // The flag must outlive the marker, because the destructor writes through this pointer.
    explicit Marker(bool* aliveFlag) : alive(aliveFlag) { *alive = true; }
    ~Marker() override { *alive = false; }
    bool touches(const CourseElement*) const override { return false; }
    Vector3 normal() const override { return Vector3(0, 1, 0); }
    Vector3 center() const override { return Vector3(0, 0, 0); }
    void draw() const override {}
    Vector3 position() const override { return center(); }
    Vector3 velocity() const override { return center(); }
    Vector3 acceleration() const override { return center(); }
    double radius() const override { return 0; }
    void setPosition(Vector3) override {}
    void setVelocity(Vector3) override {}
    void setAcceleration(Vector3) override {}
    void setPattern(int, Vector3, Vector3) override {}

private:
    bool* alive;
};

TEST(SceneTest, KeepsTheOrderOfAddingAndLeavesTheElementsAlive) {
    bool alive[3] = {false, false, false};
    std::vector<std::unique_ptr<Marker>> owned;
    // By reference, so that each marker gets the address of its own array slot and not of a loop
    // copy.
    for (bool& flag : alive) {
        owned.push_back(std::make_unique<Marker>(&flag));
    }
    {
        // The inner block destroys the scene while `owned` still holds the markers, so a false
        // flag afterwards means the scene deleted one.
        Scene scene;
        for (const auto& element : owned) {
            scene.add(element.get());
        }
        EXPECT_EQ(scene.front(), owned.front().get());
        EXPECT_EQ(scene.back(), owned.back().get());
        std::vector<CourseElement*> walked(scene.begin(), scene.end());
        // Stops the test here on a wrong count, since the loop indexes `owned` by the walked size.
        ASSERT_EQ(walked.size(), 3u);
        for (size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i], owned[i].get()) << "position " << i;
        }
    }
    for (bool flag : alive) {
        EXPECT_TRUE(flag) << "the scene deleted an element it does not own";
    }
}

TEST(SceneTest, FrontAndBackOfOneElementAreTheSame) {
    bool alive = false;
    Marker only(&alive);
    Scene scene;
    scene.add(&only);
    EXPECT_EQ(scene.front(), &only);
    EXPECT_EQ(scene.back(), &only);
}

}  // namespace
