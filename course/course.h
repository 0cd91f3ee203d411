#pragma once

#include <array>
#include <string>
#include <vector>

#include "math/vector3.h"

class Scene;

// One piece of a hole as data: a four-cornered piece (a QuadPiece) or a
// triangle (a TrianglePiece), its colour, and for a four-cornered piece the
// two-colour grid it may be drawn with. A hazard sends the ball that touches
// it back to the start point.
struct PieceData {
    // Three corners make a triangle, four a four-cornered piece; the fourth
    // corner of a triangle is unused and (0, 0, 0).
    int cornerCount = 4;
    std::array<Vector3, 4> corners{Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                                   Vector3(0, 0, 0)};
    Vector3 color{0, 1, 0};
    // The grid: 0 divisions for a plain piece; colorA the odd cells, colorB
    // the even ones (QuadPiece::setPattern).
    int divisions = 0;
    Vector3 colorA{0, 0, 0};
    Vector3 colorB{0, 0, 0};
    bool hazard = false;
};

// One hole: everything the game needs to play it. World units throughout.
struct Course {
    std::string name;
    // Strokes the hole is meant to take.
    int par = 0;
    // Where the ball is put at the start of a round and whenever it is sent back.
    Vector3 start{0, 0, 0};
    // Where the putter stands before the ball first comes to rest.
    Vector3 putter{0, 0, 0};
    // The cup's four corners: a black four-cornered piece outside the scene.
    std::array<Vector3, 4> cup{Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                               Vector3(0, 0, 0)};
    // In the scene's order, which is the order the ball meets them in.
    std::vector<PieceData> pieces;
};

// Appends the course's pieces to the scene in its order, each made with its
// constructor and given its grid as it is added, and marks its hazards. The
// scene must hold just the ball. The pieces belong to the caller.
void addCoursePieces(Scene& scene, const Course& course);
