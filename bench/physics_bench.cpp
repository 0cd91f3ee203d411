/*
 * Times the ball physics at two levels: a single piece's touch test, and a whole step of the mover
 * over a course built in code. The touch benchmarks share one helper and differ in piece and ball
 * position; the step benchmarks share another, which builds the course once and puts the ball back
 * before each step.
 */
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "math/vector3.h"
#include "physics/ball.h"
#include "physics/ball_mover.h"
#include "physics/scene.h"

namespace {

// A course of 66 pieces like the game's: a lane of 24 floor tiles (1 × 1,
// two across, twelve long), 24 side walls and 2 end walls, and a bowl of 16
// triangles at the far end.
class Course {
public:
    // The scene keeps plain pointers to the ball and the pieces, so a Course must stay where it
    // was built.
    Course() {
        scene.add(&ball);
        for (int row = 0; row < 12; ++row) {
            const double z0 = row;
            const double z1 = row + 1;
            for (int column = 0; column < 2; ++column) {
                // Column 0 spans x from -1 to 0 and column 1 from 0 to 1; with row 5, column 1 is
                // the tile over z 5 to 6.
                const double x0 = column - 1.0;
                const double x1 = column;
                addQuad(Vector3(x0, 0, z1), Vector3(x1, 0, z1), Vector3(x1, 0, z0), Vector3(x0, 0, z0));
            }
            addQuad(Vector3(-1, 0, z0), Vector3(-1, 0, z1), Vector3(-1, 0.3, z1), Vector3(-1, 0.3, z0));
            addQuad(Vector3(1, 0, z1), Vector3(1, 0, z0), Vector3(1, 0.3, z0), Vector3(1, 0.3, z1));
        }
        addQuad(Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(1, 0.3, 0), Vector3(-1, 0.3, 0));
        // Stands at z = 14, behind the bowl, while the side walls stop at z = 12 where the bowl
        // begins.
        addQuad(Vector3(1, 0, 14), Vector3(-1, 0, 14), Vector3(-1, 0.3, 14), Vector3(1, 0.3, 14));
        const Vector3 bottom(0, -0.2, 13);
        const Vector3 rim[] = {Vector3(-1, 0, 12), Vector3(-0.5, 0, 12), Vector3(0, 0, 12),
                               Vector3(0.5, 0, 12), Vector3(1, 0, 12), Vector3(1, 0, 12.5),
                               Vector3(1, 0, 13), Vector3(1, 0, 13.5), Vector3(1, 0, 14),
                               Vector3(0.5, 0, 14), Vector3(0, 0, 14), Vector3(-0.5, 0, 14),
                               Vector3(-1, 0, 14), Vector3(-1, 0, 13.5), Vector3(-1, 0, 13),
                               Vector3(-1, 0, 12.5)};
        // Each triangle joins two neighbouring rim points to the bottom; the remainder closes the
        // ring, as i = 15 pairs rim[15] with rim[0].
        for (int i = 0; i < 16; ++i) {
            pieces.push_back(std::make_unique<TrianglePiece>(rim[i], rim[(i + 1) % 16], bottom));
            scene.add(pieces.back().get());
        }
    }

    int pieceCount() const { return static_cast<int>(pieces.size()); }

    Ball ball;
    Scene scene;
    // Owns the pieces; growth of the vector moves the pointers but not the pieces, so the scene's
    // addresses stay good.
    std::vector<std::unique_ptr<CourseElement>> pieces;

private:
    void addQuad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
        pieces.push_back(std::make_unique<QuadPiece>(p0, p1, p2, p3));
        scene.add(pieces.back().get());
    }
};

// The piece is built before the loop and outlives it, so only the test is timed. DoNotOptimize
// keeps the unused result from being optimised away.
void touches(benchmark::State& state, const CourseElement& piece, Vector3 at) {
    Ball ball;
    ball.setPosition(at);
    for (auto _ : state) {
        benchmark::DoNotOptimize(piece.touches(&ball));
    }
}

void BM_TouchesFarPiece(benchmark::State& state) {
    touches(state, QuadPiece(), Vector3(5, 5, 5));
}
BENCHMARK(BM_TouchesFarPiece);

void BM_TouchesNearQuad(benchmark::State& state) {
    touches(state, QuadPiece(), Vector3(0.5, 0.5, 0.05));
}
BENCHMARK(BM_TouchesNearQuad);

void BM_TouchesNearTriangle(benchmark::State& state) {
    touches(state, TrianglePiece(), Vector3(0.25, 0.25, 0.05));
}
BENCHMARK(BM_TouchesNearTriangle);

// One step over the whole course; every iteration starts from the same
// state, so the two setters are part of the figure.
void step(benchmark::State& state, Vector3 at, Vector3 velocity) {
    Course course;
    BallMover mover(&course.ball, &course.scene);
    for (auto _ : state) {
        course.ball.setPosition(at);
        course.ball.setVelocity(velocity);
        mover.step();
        // Makes the compiler treat memory as read and changed, so the step's writes are not
        // dropped.
        benchmark::ClobberMemory();
    }
    // Gives 66, as the ball is in the scene but not among the pieces.
    state.counters["pieces"] = course.pieceCount();
}

// Bouncing along the lane on one floor tile.
void BM_StepRollingOnOneTile(benchmark::State& state) {
    step(state, Vector3(0.3, 0.05, 5.5), Vector3(0.5, -0.2, 3));
}
BENCHMARK(BM_StepRollingOnOneTile);

// In the air above the lane, touching nothing.
void BM_StepInFlight(benchmark::State& state) {
    // Height 0.5 is above the tops of the walls at 0.3.
    step(state, Vector3(0.3, 0.5, 5.5), Vector3(0.5, -0.2, 3));
}
BENCHMARK(BM_StepInFlight);

}  // namespace
