#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "math/vector3.h"
#include "physics/scene.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/gl_context.h"
#include "tests/support/scripted_platform.h"

class CourseElement;

// The player's input straight to the game's handlers, onKey and onMouse, as a
// replay delivers it: nothing recorded, and delivered whether the ball moves
// or not.

// A key pressed and released.
void pressKey(std::uint64_t key);
// Left arrow releases; negative for right ones.
void turn(int leftReleases);
// Press-and-move swing steps, up (negative dy) or down, each with its
// release; at the bottom of the swing, the strike.
void swingSteps(int steps, int dy);

// Where the global camera's look-at, with the current projection and
// viewport, puts a point: window pixels from the bottom-left corner.
std::array<double, 2> seenAt(const Vector3& point);

// The drop at start: the new ball falls from the start point for this many
// moving frames and rests here, to the last bit.
constexpr int teeDropFrames = 49;
inline const Vector3 teeRestPoint(5.3925612951381767, 0.098036757286402751, 6.8925612951381767);
// The club's aim, degrees, after the re-aim from there.
constexpr double teeAimAngle = 48.45356511840749;

// The whole game on the headless context, as the shell would have it after
// setup: the scripted platform as the shell's platform, the global camera,
// club and input state at their start values, and the course built. Every
// element the setup made is deleted again afterwards. The game shows no text
// unless a test gives it a renderer, and keeps its best round in a scratch
// folder of the test's own (XDG_STATE_HOME).
class GameTest : public GlContextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the current game and sets up a fresh one, calling beforeSetup
    // just before the setup (to change the platform's answers, say), and
    // setup in place of setupGame when one is given (a GolfGame's, say).
    // Returns the setup's result.
    int restartGame(
        const std::function<void()>& beforeSetup = [] {},
        const std::function<int(Scene&)>& setup = {});

    // Runs frames until one ends with the ball at rest and returns how many
    // ended with it moving (the stepping frames). Fails after limit frames.
    int framesUntilRest(int limit = 5000);

    // A ball at rest at the point, found there by the next frame as just
    // stopped: that frame re-aims from it.
    void stopBallAt(Vector3 point);

    // The game's perspective on the test surface, as the shell sets it.
    static void usePerspective();

    CourseElement& ballElement() const;

    ScriptedPlatform platform;
    std::unique_ptr<Scene> scene;
    ScratchDirectory stateHome;

private:
    void endGame();
};
