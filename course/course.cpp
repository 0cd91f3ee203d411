#include "course/course.h"

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "physics/scene.h"

void addCoursePieces(Scene& scene, const Course& course) {
    // Each piece is appended as soon as it is made; a patterned piece gets
    // its grid through the scene's last element before the next is made.
    for (const PieceData& piece : course.pieces) {
        const std::array<Vector3, 4>& p = piece.corners;
        if (piece.cornerCount == 3) {
            scene.add(new TrianglePiece(p[0], p[1], p[2], piece.color));
        } else {
            scene.add(new QuadPiece(p[0], p[1], p[2], p[3], piece.color));
        }
        if (piece.divisions != 0) {
            scene.back()->setPattern(piece.divisions, piece.colorA, piece.colorB);
        }
        if (piece.hazard) {
            scene.markHazard(scene.back());
        }
    }
}
