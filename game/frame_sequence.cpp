#include "game/frame_sequence.h"

#include <cmath>
#include <optional>
#include <string>

#include <GL/gl.h>
#include <GL/glu.h>

#include "course/start_point.h"
#include "game/aim_line.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/scorecard.h"
#include "game/sounds.h"
#include "game/stroke_preview.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

// World units from the camera to the ball after a stop.
constexpr double cameraDistance = 5.0;
// A ball whose centre is lower than this has left the course: no piece lies
// below y = -0.5.
constexpr double lowestBallHeight = -1.0;

// The picture on screen; none when the window must be drawn again whatever
// the state (at start, after the window system lost it, after a win box).
std::optional<Picture> shownPicture;

// The one rule of whether a frame draws.
bool needsDrawing(const Picture& picture) {
    return !shownPicture || *shownPicture != picture;
}

// The part of the window the next frame draws and presents, or nothing for
// the whole of it. Only where the platform presents boxes does the window keep
// the rest of the last picture; elsewhere each frame is drawn whole.
std::optional<PixelBox> boxToDraw(const Picture& picture) {
    if (!shownPicture || !platform().presentsBoxes()) {
        return std::nullopt;
    }
    const PixelBox box = changedBox(*shownPicture, picture);
    if (box == wholeBox(picture)) {
        return std::nullopt;
    }
    return box;
}

// The whole picture: the club and its aim line or the next stroke's path
// while the ball rests, and the text over the scene. Within a box, everything is drawn as for the whole
// window, and the scissor keeps the pixels outside it as they were.
void drawPicture(Scene& scene, const Picture& picture, const std::optional<PixelBox>& box) {
    if (box) {
        if (box->empty()) {
            return;
        }
        glScissor(box->x, box->y, box->width, box->height);
        glEnable(GL_SCISSOR_TEST);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    const Vector3 eye = camera.eye();
    const Vector3 target = camera.target();
    const Vector3 up = camera.up();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);

    for (const CourseElement* element : scene) {
        element->draw();
    }
    hole.draw();
    if (picture.clubShown) {
        if (picture.previewShown) {
            drawStrokePreview(picture.preview);
        } else {
            drawAimLine(picture.overlay.aim);
        }
        club.draw();
    }
    drawOverlay(picture.overlay);
    if (box) {
        glDisable(GL_SCISSOR_TEST);
    }
}

// A frame that drew a box presents only that box, and nothing when the box is
// empty: what the window shows is then the picture already.
void present(const Picture& picture, const std::optional<PixelBox>& box) {
    if (!box) {
        glFlush();
        platform().swapBuffers(deviceContext);
    } else if (!box->empty()) {
        glFlush();
        platform().presentBox(deviceContext, *box);
    }
    shownPicture = picture;
}

// Back to the start point with the given velocity.
void restart(CourseElement& ballElement, Vector3 velocity) {
    ballElement.setPosition(playedCourse().start);
    ballElement.setVelocity(velocity);
}

}  // namespace

bool atRest(double speed) {
    return !(speed > 0.0);
}

Motion applyMotionRule(BallMover& ballMover, bool& moving) {
    if (!atRest(ballMover.ballSpeed())) {
        moving = true;
        ballMover.step();
        return Motion::moving;
    }
    if (moving) {
        moving = false;
        return Motion::justStopped;
    }
    return Motion::resting;
}

void reAim(const CourseElement& restingBall) {
    Vector3 dir = hole.position() - restingBall.position();
    dir.setLength(cameraDistance);

    Vector3 eye = restingBall.position() - dir;
    eye.y = camera.eye().y;
    camera.setEye(eye.x, eye.y, eye.z);
    const Vector3 target = restingBall.position();
    camera.setTarget(target.x, target.y, target.z);

    club.setPosition(restingBall.position());
    club.reset();

    // The angle from the club's reference direction (0, 0, -1) is unsigned;
    // a stroke at a positive aim goes towards -x, so a hole towards +x needs
    // the negative angle.
    const double pi = std::acos(-1.0);
    const Vector3 reference(0, 0, -1);
    double angle = std::acos(dot(dir, reference) / dir.length()) * (180.0 / pi);
    if (dir.x > 0) {
        angle = -angle;
    }
    club.turn(angle);
}

SendBack sendBackRule(const Scene& scene, const CourseElement& ballElement) {
    for (const CourseElement* hazard : scene.hazards()) {
        if (hazard->touches(&ballElement)) {
            return SendBack::hazard;
        }
    }
    if (ballElement.position().y < lowestBallHeight) {
        // Or it would fall for ever.
        return SendBack::offCourse;
    }
    return SendBack::none;
}

bool restsInHole(const CourseElement& ballElement, bool moving) {
    return !moving && hole.touches(&ballElement);
}

SendBack applySendBackRules(Scene& scene) {
    CourseElement& ballElement = *scene.front();
    const SendBack rule = sendBackRule(scene, ballElement);
    if (rule != SendBack::none) {
        restart(ballElement, Vector3(0, 0, 0));
    }
    return rule;
}

void redrawWindow() {
    shownPicture.reset();
}

Stillness gameIsStill(Scene& scene) {
    const CourseElement& ballElement = *scene.front();
    // A moving ball steps and a just-stopped one re-aims; a resting one has
    // had the win and send-back rules applied by the frame that drew it.
    const std::int64_t now = platform().counter();
    const bool still = atRest(ballElement.velocity().length()) && !ballMoving &&
                       !watchingReplay() && !needsDrawing(currentPicture(scene, ballMoving, now));
    const std::int64_t changeDue = nextOverlayChange(now);
    return Stillness{still, changeDue >= 0 ? changeDue - now : -1};
}

bool runFrame(Scene& scene) {
    beginAskedReplay();
    const std::int64_t now = platform().counter();
    CourseElement& ballElement = *scene.front();
    const Vector3 velocityBefore = ballElement.velocity();
    const Motion motion = applyMotionRule(*mover, ballMoving);
    const Vector3 velocityAfter = ballElement.velocity();
    if (motion == Motion::justStopped) {
        reAim(ballElement);
        soundRest();
    }

    // A replay's win is only watched: the round it was is kept already.
    const bool holed = restsInHole(ballElement, ballMoving);
    const bool won = holed && !watchingReplay();
    std::string winBox;
    if (won) {
        // The frame that shows the ball on the cup shows the result over the
        // scene, with the scorecard already counting the new best.
        const int bestBefore = bestRound();
        const RoundResult result = finishRound();
        showBanner(result.banner);
        winBox = result.box;
        const int strokes = strokesThisRound();
        soundWin(bestRound() == strokes && (bestBefore == 0 || strokes < bestBefore));
    } else if (holed && motion == Motion::justStopped) {
        // A watched replay's win sounds once, as a win, never as a new best;
        // the ball then rests on the cup for a while.
        soundWin(false);
    }
    const Picture picture = currentPicture(scene, ballMoving, now);
    // Asked last, just before the drawing: a window the window system has
    // just made too large is put back, and this frame neither draws nor
    // presents. The picture on screen stays unchanged, so a later frame draws.
    bool toPresent = needsDrawing(picture) && platform().drawableFits();
    const std::optional<PixelBox> box = toPresent ? boxToDraw(picture) : std::nullopt;
    if (toPresent) {
        drawPicture(scene, picture, box);
    }

    if (holed && !won) {
        replayHoled();
    } else if (won) {
        // The player sees where the ball stopped before the box covers part
        // of the window, which is drawn again afterwards.
        if (toPresent) {
            present(picture, box);
            toPresent = false;
        }
        // Once per win: the new round takes the ball off the hole at once,
        // and it drops and settles as at start-up, which re-aims.
        platform().messageBox(winBox, "Winner");
        showBanner("");
        startNewRound();
        restart(ballElement, startVelocity);
        redrawWindow();
    }

    // In every frame, moving or not. The notice shows from the next frame,
    // which finds the ball just stopped at the start point.
    const SendBack sentBack = applySendBackRules(scene);
    noticeSendBack(sentBack, now);
    // A ball sent back splashes or falls; it does not also knock what it met.
    if (sentBack != SendBack::none) {
        soundSendBack(sentBack);
    } else if (motion == Motion::moving) {
        soundFrame(velocityBefore, velocityAfter, ballElement.acceleration());
    }

    if (toPresent) {
        present(picture, box);
    }
    // The replay's next input as the shell delivers one: after the frame,
    // while the ball rests.
    feedWatchedReplay();
    return reportGlError(glGetError());
}
