#include "game/process_state.h"

#include <cmath>
#include <string>

#include <GL/glu.h>

#include "course/course_file.h"
#include "course/course_table.h"

namespace {

Platform* runningPlatform = nullptr;

struct PlayedCourse {
    Course course;
    std::string identity;
};

PlayedCourse& played() {
    static PlayedCourse course{builtInCourse(), builtInCourseIdentity()};
    return course;
}

}  // namespace

Platform& platform() {
    return *runningPlatform;
}

void setPlatform(Platform& running) {
    runningPlatform = &running;
}

DeviceContext deviceContext = nullptr;
RenderContext renderContext = nullptr;
std::int64_t counterFrequency = 0;
std::int64_t lastFrameCounter = 0;
bool ballMoving = false;

// Constructed in this order before the entry point runs, destroyed in the
// reverse order after it returns: all of them live in this one file for that.
Camera camera;
const double clubTurnStep = 18 / std::acos(-1.0);
const Vector3 clubStart(5, 0.5, 7);
Club club(clubStart);
QuadPiece hole(Vector3(1.25, 0.1, 2.75), Vector3(1.25, 0.1, 3.25), Vector3(0.75, 0.1, 3.25),
               Vector3(0.75, 0.1, 2.75), Vector3(0, 0, 0));

Ball* ball = nullptr;
BallMover* mover = nullptr;

const Course& playedCourse() {
    return played().course;
}

const std::string& playedCourseIdentity() {
    return played().identity;
}

const std::string& builtInCourseIdentity() {
    static const std::string identity = courseIdentity(builtInCourse());
    return identity;
}

void playCourse(const Course& course) {
    played() = {course, courseIdentity(course)};
}

bool reportGlError(GLenum code) {
    if (code == GL_NO_ERROR) {
        return false;
    }
    // GLU has no text for a code it does not know.
    const auto* text = reinterpret_cast<const char*>(gluErrorString(code));
    platform().messageBox(text != nullptr ? text : "error " + std::to_string(code),
                          "OpenGL Error");
    return true;
}
