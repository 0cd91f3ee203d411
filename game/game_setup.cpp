#include "game/game_setup.h"

#include <memory>
#include <vector>

#include <GL/gl.h>

#include "course/course.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "game/round.h"
#include "game/sounds.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

// What the setups made, kept to the end of the process; the movers, which
// refer to the elements, go first.
struct Made {
    std::vector<std::unique_ptr<BallMover>> movers;
    std::vector<std::unique_ptr<CourseElement>> elements;
};

Made made;

}  // namespace

void setupCourse(Scene& scene) {
    const Course& course = playedCourse();
    const std::array<Vector3, 4>& cup = course.cup;
    hole = QuadPiece(cup[0], cup[1], cup[2], cup[3], Vector3(0, 0, 0));
    club.setPosition(course.putter);

    ball = new Ball();
    scene.add(ball);
    scene.front()->setPosition(course.start);

    // The mover walks the scene at every step, so it meets the pieces added below.
    mover = new BallMover(ball, &scene);

    addCoursePieces(scene, course);
    for (CourseElement* element : scene) {
        made.elements.emplace_back(element);
    }
    made.movers.emplace_back(mover);
}

int setupGame(Scene& scene) {
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    setupCourse(scene);

    // Nothing of this game is on screen yet.
    redrawWindow();

    counterFrequency = platform().counterFrequency();
    if (counterFrequency == 0) {
        return 1;
    }
    lastFrameCounter = platform().counter();
    startFirstRound();
    startOverlay(lastFrameCounter);
    noticeHoleName(playedCourse().name, lastFrameCounter);
    startSound();
    return reportGlError(glGetError());
}

void deleteGameObjects() {
    ball = nullptr;
    mover = nullptr;
    made = Made{};
}
