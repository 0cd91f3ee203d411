/*
 * Builds the played course into the scene, starts the game on it, and swaps it for another while
 * the program runs. Setup and swap both go through setupCourse, which reads playedCourse(), so the
 * course must be chosen before that call. The scene and the globals ball and mover hold plain
 * pointers, while made owns the objects behind them. The list of courses to choose from comes from
 * the built-in hole and the readable files in the holes folder.
 */
#include "game/game_setup.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include <GL/gl.h>
#include <dirent.h>

#include "course/course.h"
#include "course/course_file.h"
#include "course/course_table.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "game/round.h"
#include "game/sounds.h"
#include "game/stroke_preview.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"
#include "platform/data_file.h"
#include "platform/shown_text.h"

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

    // The ball goes in before any piece, because the frame code takes scene.front() as the ball.
    ball = new Ball();
    scene.add(ball);
    scene.front()->setPosition(course.start);

    // The mover walks the scene at every step, so it meets the pieces added below.
    mover = new BallMover(ball, &scene);

    addCoursePieces(scene, course);
    // Runs after the last add, so that made owns the ball and every piece.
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
    // An OpenGL error reported here fails the setup too.
    return reportGlError(glGetError());
}

std::vector<Course> shippedCourses() {
    std::vector<Course> courses{builtInCourse()};
    std::vector<std::string> files;
    if (DIR* folder = opendir(findDataFile("holes").c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".toml") == 0) {
                files.push_back(findDataFile("holes") + "/" + name);
            }
        }
        closedir(folder);
    }
    // readdir gives names in no set order; sorting keeps the list the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const CourseReading reading = readCourseFile(file);
        if (!reading.error.empty()) {
            std::cerr << "Quindle Golf: " << shownText(reading.error) << '\n';
        } else if (courseIdentity(reading.course) != builtInCourseIdentity()) {
            courses.push_back(reading.course);
        }
    }
    const bool shipped = std::any_of(courses.begin(), courses.end(), [](const Course& course) {
        return courseIdentity(course) == playedCourseIdentity();
    });
    // A played course that matches none of the list goes to the front, so the result always
    // contains it.
    if (!shipped) {
        courses.insert(courses.begin(), playedCourse());
    }
    return courses;
}

void changeCourse(Scene& scene, const Course& course) {
    deleteGameObjects();
    scene.clear();
    playCourse(course);
    setupCourse(scene);
    // Left set from the old ball, the flag would make a new ball at rest count as just stopped.
    ballMoving = false;
    forgetStrokePreview();
    startFirstRound();
    noticeHoleName(course.name, platform().counter());
    redrawWindow();
}

void deleteGameObjects() {
    ball = nullptr;
    mover = nullptr;
    // Assignment replaces the members in declaration order, so the movers are destroyed before the
    // elements. The scene still holds the old pointers until it is cleared.
    made = Made{};
}
