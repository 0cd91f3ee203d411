#include "game/frame_sequence.h"

#include <optional>
#include <string>

#include <GL/gl.h>
#include <GL/glu.h>

#include "game/aim_line.h"
#include "game/flag.h"
#include "game/overlay.h"
#include "game/picture.h"
#include "game/player_input.h"
#include "game/process_state.h"
#include "game/replay.h"
#include "game/round.h"
#include "game/sounds.h"
#include "game/stroke_preview.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

// The whole picture: the course, the cup and its flag, the club and its aim
// line or the next stroke's path while the ball rests, and the text over the
// scene. Within a box, everything is drawn as for the whole window, and the
// scissor keeps the pixels outside it as they were.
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
    drawFlag(hole.position(), eye);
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

// What a frame drew, to present once its rules are done.
struct Drawn {
    Picture picture;
    std::optional<PixelBox> box;
    bool toPresent;
};

// The frame's part with the ball where the motion left it, before a
// send-back rule can take it away: the stop's and the win's sounds, the win,
// and the drawing.
Drawn showBall(Scene& scene, const FrameRules& found, bool watching, std::int64_t now) {
    if (found.motion == Motion::justStopped) {
        soundRest();
    }

    // A replay's win is only watched: the round it was is kept already.
    const bool won = found.holed && !watching;
    std::string winBox;
    if (won) {
        // The frame that shows the ball on the cup shows the result over the
        // scene, with the scorecard already counting the new best.
        winBox = finishRound().box;
    } else if (found.holed && found.motion == Motion::justStopped) {
        // A watched replay's win sounds once, as a win, never as a new best;
        // the ball then rests on the cup for a while.
        soundWin(false);
    }
    Drawn drawn{currentPicture(scene, ballMoving, watching, now), std::nullopt, false};
    // Asked last, just before the drawing: a window the window system has
    // just made too large is put back, and this frame neither draws nor
    // presents. The picture on screen stays unchanged, so a later frame draws.
    drawn.toPresent = needsDrawing(drawn.picture) && platform().drawableFits();
    if (drawn.toPresent) {
        drawn.box = boxToDraw(drawn.picture);
        drawPicture(scene, drawn.picture, drawn.box);
    }

    if (found.holed && !won) {
        replayHoled();
    } else if (won) {
        // The player sees where the ball stopped before the box covers part
        // of the window, which is drawn again afterwards.
        if (drawn.toPresent) {
            presentPicture(drawn.picture, drawn.box);
            drawn.toPresent = false;
        }
        // Once per win: the new round takes the ball off the hole at once,
        // and it drops and settles as at start-up, which re-aims.
        platform().messageBox(winBox, "Winner");
        startNewRound(rememberedInputs());
    }
    return drawn;
}

}  // namespace

Stillness gameIsStill(Scene& scene) {
    const CourseElement& ballElement = *scene.front();
    // A moving ball steps and a just-stopped one re-aims; a resting one has
    // had the win and send-back rules applied by the frame that drew it.
    const std::int64_t now = platform().counter();
    const bool still = atRest(ballElement.velocity().length()) && !ballMoving &&
                       !watchingReplay() &&
                       !needsDrawing(currentPicture(scene, ballMoving, false, now));
    const std::int64_t changeDue = nextOverlayChange(now);
    return Stillness{still, changeDue >= 0 ? changeDue - now : -1};
}

bool runFrame(Scene& scene) {
    beginAskedReplay();
    // The game's mode for the whole frame: a replay watched or a round played.
    const bool watching = watchingReplay();
    const std::int64_t now = platform().counter();
    CourseElement& ballElement = *scene.front();
    const Vector3 velocityBefore = ballElement.velocity();
    Vector3 velocityAfter = velocityBefore;
    std::optional<Drawn> drawn;
    const FrameRules rules = playFrameRules({scene, ballElement, *mover, ballMoving, true},
                                            [&](const FrameRules& found) {
                                                velocityAfter = ballElement.velocity();
                                                drawn = showBall(scene, found, watching, now);
                                            });

    // The notice shows from the next frame, which finds the ball just stopped
    // at the start point.
    noticeSendBack(rules.sentBack, now);
    // A ball sent back splashes or falls; it does not also knock what it met.
    if (rules.sentBack != SendBack::none) {
        soundSendBack(rules.sentBack);
    } else if (rules.motion == Motion::moving) {
        soundFrame(velocityBefore, velocityAfter, ballElement.acceleration());
    }

    if (drawn->toPresent) {
        presentPicture(drawn->picture, drawn->box);
        openSoundOnce();
    }
    // The replay's next input as the shell delivers one: after the frame,
    // while the ball rests.
    feedWatchedReplay();
    return reportGlError(glGetError());
}
