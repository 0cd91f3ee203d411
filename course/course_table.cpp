#include "course/course_table.h"

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "physics/scene.h"

// Each piece is appended as soon as it is made; a patterned piece gets its
// grid through the scene's last element before the next piece is made.
// Numbers are exact decimals as the level was designed: 1.3333 is not 4/3.
void addCoursePieces(Scene& scene, Vector3 green, Vector3 darkGreen) {
    // The olive ramp over the blue strip, rising towards the far field.
    scene.add(new QuadPiece({5.5, 0.5, 3.5}, {6.5, 0.5, 3.5}, {6.5, 0.01, 5.3}, {5.5, 0.01, 5.3},
                            {0.35, 0.35, 0.1}));

    // Three red upright plates on the far field.
    scene.add(new QuadPiece({2.5, 1, 2.75}, {2.5, 0, 2.75}, {2, 0, 2.75}, {2, 1, 2.75}, {1, 0, 0}));
    scene.add(new QuadPiece({3.5, 1, 3.5}, {3.5, 0, 3.5}, {3.5, 0, 3}, {3.5, 1, 3}, {1, 0, 0}));
    scene.add(new QuadPiece({4.5, 0, 2.5}, {4.5, 1, 2.5}, {5, 1, 2.5}, {5, 0, 2.5}, {1, 0, 0}));

    // The near grass field.
    scene.add(new QuadPiece({0, 0, 5}, {8, 0, 5}, {8, 0, 8}, {0, 0, 8}));
    scene.back()->setPattern(13, green, darkGreen);

    // The blue hazard strip between the fields: it must stay the scene's seventh element.
    scene.add(new QuadPiece({0, 0, 4}, {8, 0, 4}, {8, 0, 5}, {0, 0, 5}, {0, 0, 1}));

    // The far grass field.
    scene.add(new QuadPiece({0, 0, 1.6}, {8, 0, 1.6}, {8, 0, 4}, {0, 0, 4}));
    scene.back()->setPattern(13, green, darkGreen);

    // The low border walls along x = 0, z = 8 and x = 8.
    scene.add(new QuadPiece({0, 0, 1.3333}, {0, 0.5, 1.3333}, {0, 0.5, 8}, {0, 0, 8}));
    scene.back()->setPattern(3, green, darkGreen);
    scene.add(new QuadPiece({0, 0, 8}, {0, 0.5, 8}, {8, 0.5, 8}, {8, 0, 8}));
    scene.back()->setPattern(3, green, darkGreen);
    scene.add(new QuadPiece({8, 0, 1.6667}, {8, 0.5, 1.6667}, {8, 0.5, 8}, {8, 0, 8}));
    scene.back()->setPattern(3, green, darkGreen);

    // The mound around the cup: four slopes and four corner triangles, open in the
    // middle where the hole lies.
    scene.add(
        new QuadPiece({0.25, 0, 3.25}, {0.25, 0, 2.75}, {0.75, 0.2, 2.75}, {0.75, 0.2, 3.25}));
    scene.add(new TrianglePiece({0.25, 0, 3.25}, {0.75, 0.2, 3.25}, {0.75, 0, 3.75}, darkGreen));
    scene.add(
        new QuadPiece({1.25, 0.2, 3.25}, {0.75, 0.2, 3.25}, {0.75, 0, 3.75}, {1.25, 0, 3.75}));
    scene.add(new TrianglePiece({1.25, 0, 3.75}, {1.25, 0.2, 3.25}, {1.75, 0, 3.25}, darkGreen));
    scene.add(
        new QuadPiece({1.75, 0, 3.25}, {1.75, 0, 2.75}, {1.25, 0.2, 2.75}, {1.25, 0.2, 3.25}));
    scene.add(new TrianglePiece({1.75, 0, 2.75}, {1.25, 0.2, 2.75}, {1.25, 0, 2.25}, darkGreen));
    scene.add(
        new QuadPiece({1.25, 0.2, 2.75}, {0.75, 0.2, 2.75}, {0.75, 0, 2.25}, {1.25, 0, 2.25}));
    scene.add(new TrianglePiece({0.75, 0, 2.25}, {0.75, 0.2, 2.75}, {0.25, 0, 2.75}, darkGreen));

    // The dark square under the mound.
    scene.add(new QuadPiece({1.5, 0.01, 2.5}, {0.5, 0.01, 2.5}, {0.5, 0.01, 3.5}, {1.5, 0.01, 3.5},
                            darkGreen));

    // The raised bowl at the back of the course.
    scene.add(new TrianglePiece({5, 2, 0.8}, {5.3, 2, 0.6}, {5.1, 1.5, 0.9}, green));
    scene.add(new TrianglePiece({5.3, 2, 0.6}, {5.7, 2, 0.5}, {5.1, 1.5, 0.9}, darkGreen));
    scene.add(new TrianglePiece({5.7, 2, 0.5}, {6.3, 2, 0.5}, {5.1, 1.5, 0.9}, green));
    scene.add(new TrianglePiece({6.3, 2, 0.5}, {6.7, 2, 0.6}, {5.1, 1.5, 0.9}, darkGreen));
    scene.add(new TrianglePiece({6.7, 2, 0.6}, {7, 2, 0.9}, {5.1, 1.5, 0.9}, green));
    scene.add(new QuadPiece({7, 2, 0.9}, {7, 2, 1.1}, {5.1, 1.5, 1.1}, {5.1, 1.5, 0.9}, darkGreen));
    scene.add(new TrianglePiece({7, 2, 1.1}, {6.7, 2, 1.4}, {5.1, 1.5, 1.1}, green));
    scene.add(new TrianglePiece({6.7, 2, 1.4}, {6.3, 2, 1.5}, {5.1, 1.5, 1.1}, darkGreen));
    scene.add(new TrianglePiece({6.3, 2, 1.5}, {5.7, 2, 1.5}, {5.1, 1.5, 1.1}, green));
    scene.add(new TrianglePiece({5.7, 2, 1.5}, {5.3, 2, 1.4}, {5.1, 1.5, 1.1}, darkGreen));
    scene.add(new TrianglePiece({5.3, 2, 1.4}, {5, 2, 1.2}, {5.1, 1.5, 1.1}, green));

    // The surfaces rising from the far field's back edge to the bowl's rim.
    scene.add(new QuadPiece({0, 3, 0}, {2, 3, 0}, {2, 0, 1.6}, {0, 0, 1.6}, green));
    scene.back()->setPattern(3, green, darkGreen);
    scene.add(new TrianglePiece({2, 3, 0}, {5, 3, 0}, {2, 0, 1.6}, darkGreen));
    scene.add(new TrianglePiece({5, 2, 0.8}, {5, 3, 0}, {2, 0, 1.6}, green));
    scene.add(new TrianglePiece({5, 2, 0.8}, {5.3, 2, 0.6}, {5, 3, 0}, darkGreen));
    scene.add(new TrianglePiece({5, 3, 0}, {5.3, 3, 0}, {5.3, 2, 0.6}, green));
    scene.add(new TrianglePiece({5.3, 3, 0}, {5.7, 3, 0}, {5.3, 2, 0.6}, darkGreen));
    scene.add(new TrianglePiece({5.3, 2, 0.6}, {5.7, 2, 0.5}, {5.7, 3, 0}, green));
    scene.add(new QuadPiece({5.7, 3, 0}, {6.3, 3, 0}, {6.3, 2, 0.5}, {5.7, 2, 0.5}, darkGreen));
    scene.add(new TrianglePiece({6.3, 2, 0.5}, {6.7, 2, 0.6}, {6.3, 3, 0}, green));
    scene.add(new TrianglePiece({6.3, 3, 0}, {6.7, 3, 0}, {6.7, 2, 0.6}, darkGreen));
    scene.add(new TrianglePiece({6.7, 3, 0}, {7, 3, 0}, {6.7, 2, 0.6}, green));
    scene.add(new TrianglePiece({6.7, 2, 0.6}, {7, 2, 0.9}, {7, 3, 0}, darkGreen));
    scene.add(new QuadPiece({7, 3, 0}, {8, 3, 0}, {8, 2, 0.9}, {7, 2, 0.9}, green));

    // The surfaces falling from the rim to the ground along z = 2.
    scene.add(new QuadPiece({7, 2, 0.9}, {8, 2, 0.9}, {8, 0, 2}, {7, 0, 2}, darkGreen));
    scene.add(new TrianglePiece({7, 2, 0.9}, {7, 2, 1.1}, {7.5, 0, 2}, green));
    scene.add(new TrianglePiece({7, 2, 1.1}, {6.7, 2, 1.4}, {7.5, 0, 2}, darkGreen));
    scene.add(new TrianglePiece({6.7, 0, 2}, {7.5, 0, 2}, {6.7, 2, 1.4}, green));
    scene.add(new TrianglePiece({6.3, 0, 2}, {6.7, 0, 2}, {6.7, 2, 1.4}, darkGreen));
    scene.add(new TrianglePiece({6.7, 2, 1.4}, {6.3, 2, 1.5}, {6.3, 0, 2}, green));
    scene.add(new QuadPiece({6.3, 2, 1.5}, {5.7, 2, 1.5}, {5.7, 0, 2}, {6.3, 0, 2}, darkGreen));
    scene.add(new TrianglePiece({5.7, 2, 1.5}, {5.3, 2, 1.4}, {5.7, 0, 2}, green));
    scene.add(new TrianglePiece({5.3, 0, 2}, {5.7, 0, 2}, {5.3, 2, 1.4}, darkGreen));
    scene.add(new TrianglePiece({5, 0, 2}, {5.3, 0, 2}, {5.3, 2, 1.4}, green));
    scene.add(new TrianglePiece({5.3, 2, 1.4}, {5, 2, 1.2}, {5, 0, 2}, darkGreen));
    scene.add(new TrianglePiece({2, 0, 2}, {5, 0, 2}, {5, 2, 1.2}, green));

    // The chute from the bowl's lowest edge down below the ground.
    scene.add(new TrianglePiece({2, 0, 1.6}, {5, 2, 0.8}, {5.1, 1.5, 0.9}, darkGreen));
    scene.add(new TrianglePiece({2, 0, 1.6}, {2.1, -0.5, 1.7}, {5.1, 1.5, 0.9}, darkGreen));
    scene.add(new TrianglePiece({2.1, -0.5, 1.7}, {2.1, -0.5, 1.9}, {5.1, 1.5, 0.9}, green));
    scene.add(new TrianglePiece({5.1, 1.5, 0.9}, {5.1, 1.5, 1.1}, {2.1, -0.5, 1.9}, green));
    scene.add(new TrianglePiece({2.1, -0.5, 1.9}, {2, 0, 2}, {5.1, 1.5, 1.1}, darkGreen));
    scene.add(new TrianglePiece({5.1, 1.5, 1.1}, {5, 2, 1.2}, {2, 0, 2}, darkGreen));

    // The grey walls around the start point, open towards the ramp. They are
    // drawn by their grid alone: their plain colour is never seen.
    const Vector3 darkGrey(0.2, 0.2, 0.2);
    const Vector3 lightGrey(0.4, 0.4, 0.4);
    scene.add(
        new QuadPiece({4.5, 1, 5.5}, {4.5, 1, 7.5}, {4.5, 0, 7.5}, {4.5, 0, 5.5}, {150, 100, 0}));
    scene.back()->setPattern(11, darkGrey, lightGrey);
    scene.add(
        new QuadPiece({4.5, 1, 7.5}, {7.5, 1, 7.5}, {7.5, 0, 7.5}, {4.5, 0, 7.5}, {150, 100, 0}));
    scene.back()->setPattern(11, darkGrey, lightGrey);
    scene.add(
        new QuadPiece({7.5, 1, 5.5}, {7.5, 1, 7.5}, {7.5, 0, 7.5}, {7.5, 0, 5.5}, {150, 100, 0}));
    scene.back()->setPattern(11, darkGrey, lightGrey);
    scene.add(
        new QuadPiece({6.5, 1, 5.5}, {7.5, 1, 5.5}, {7.5, 0, 5.5}, {6.5, 0, 5.5}, {150, 100, 0}));
    scene.back()->setPattern(11, darkGrey, lightGrey);
    scene.add(
        new QuadPiece({4.5, 1, 5.5}, {5.5, 1, 5.5}, {5.5, 0, 5.5}, {4.5, 0, 5.5}, {150, 100, 0}));
    scene.back()->setPattern(11, darkGrey, lightGrey);
}
