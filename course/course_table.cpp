#include "course/course_table.h"

namespace {

// The table as the level was designed: each row one piece in the scene's
// order, a patterned piece's grid given on the row after it. Numbers are
// exact decimals: 1.3333 is not 4/3.
Course makeBuiltInCourse() {
    Course table;
    table.name = "The First Hole";
    table.par = 5;
    table.start = Vector3(5.4, 0.5, 6.9);
    table.putter = Vector3(5, 0.5, 7);
    // A black square 0.5 on a side at height 0.1, in the opening of the mound.
    table.cup = {Vector3(1.25, 0.1, 2.75), Vector3(1.25, 0.1, 3.25), Vector3(0.75, 0.1, 3.25),
                 Vector3(0.75, 0.1, 2.75)};

    // The two colours of the grass.
    const Vector3 green(0, 1, 0);
    const Vector3 darkGreen(0, 0.75, 0);
    auto quad = [&table](Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 color) {
        PieceData piece;
        piece.corners = {p0, p1, p2, p3};
        piece.color = color;
        table.pieces.push_back(piece);
    };
    auto triangle = [&table](Vector3 p0, Vector3 p1, Vector3 p2, Vector3 color) {
        PieceData piece;
        piece.cornerCount = 3;
        piece.corners = {p0, p1, p2, Vector3(0, 0, 0)};
        piece.color = color;
        table.pieces.push_back(piece);
    };
    auto pattern = [&table](int divisions, Vector3 colorA, Vector3 colorB) {
        PieceData& piece = table.pieces.back();
        piece.divisions = divisions;
        piece.colorA = colorA;
        piece.colorB = colorB;
    };

    // The olive ramp over the blue strip, rising towards the far field.
    quad({5.5, 0.5, 3.5}, {6.5, 0.5, 3.5}, {6.5, 0.01, 5.3}, {5.5, 0.01, 5.3}, {0.35, 0.35, 0.1});

    // Three red upright plates on the far field.
    quad({2.5, 1, 2.75}, {2.5, 0, 2.75}, {2, 0, 2.75}, {2, 1, 2.75}, {1, 0, 0});
    quad({3.5, 1, 3.5}, {3.5, 0, 3.5}, {3.5, 0, 3}, {3.5, 1, 3}, {1, 0, 0});
    quad({4.5, 0, 2.5}, {4.5, 1, 2.5}, {5, 1, 2.5}, {5, 0, 2.5}, {1, 0, 0});

    // The near grass field.
    quad({0, 0, 5}, {8, 0, 5}, {8, 0, 8}, {0, 0, 8}, green);
    pattern(13, green, darkGreen);

    // The blue hazard strip between the fields.
    quad({0, 0, 4}, {8, 0, 4}, {8, 0, 5}, {0, 0, 5}, {0, 0, 1});
    table.pieces.back().hazard = true;

    // The far grass field.
    quad({0, 0, 1.6}, {8, 0, 1.6}, {8, 0, 4}, {0, 0, 4}, green);
    pattern(13, green, darkGreen);

    // The low border walls along x = 0, z = 8 and x = 8.
    quad({0, 0, 1.3333}, {0, 0.5, 1.3333}, {0, 0.5, 8}, {0, 0, 8}, green);
    pattern(3, green, darkGreen);
    quad({0, 0, 8}, {0, 0.5, 8}, {8, 0.5, 8}, {8, 0, 8}, green);
    pattern(3, green, darkGreen);
    quad({8, 0, 1.6667}, {8, 0.5, 1.6667}, {8, 0.5, 8}, {8, 0, 8}, green);
    pattern(3, green, darkGreen);

    // The mound around the cup: four slopes and four corner triangles, open in the
    // middle where the hole lies.
    quad({0.25, 0, 3.25}, {0.25, 0, 2.75}, {0.75, 0.2, 2.75}, {0.75, 0.2, 3.25}, green);
    triangle({0.25, 0, 3.25}, {0.75, 0.2, 3.25}, {0.75, 0, 3.75}, darkGreen);
    quad({1.25, 0.2, 3.25}, {0.75, 0.2, 3.25}, {0.75, 0, 3.75}, {1.25, 0, 3.75}, green);
    triangle({1.25, 0, 3.75}, {1.25, 0.2, 3.25}, {1.75, 0, 3.25}, darkGreen);
    quad({1.75, 0, 3.25}, {1.75, 0, 2.75}, {1.25, 0.2, 2.75}, {1.25, 0.2, 3.25}, green);
    triangle({1.75, 0, 2.75}, {1.25, 0.2, 2.75}, {1.25, 0, 2.25}, darkGreen);
    quad({1.25, 0.2, 2.75}, {0.75, 0.2, 2.75}, {0.75, 0, 2.25}, {1.25, 0, 2.25}, green);
    triangle({0.75, 0, 2.25}, {0.75, 0.2, 2.75}, {0.25, 0, 2.75}, darkGreen);

    // The dark square under the mound.
    quad({1.5, 0.01, 2.5}, {0.5, 0.01, 2.5}, {0.5, 0.01, 3.5}, {1.5, 0.01, 3.5}, darkGreen);

    // The raised bowl at the back of the course.
    triangle({5, 2, 0.8}, {5.3, 2, 0.6}, {5.1, 1.5, 0.9}, green);
    triangle({5.3, 2, 0.6}, {5.7, 2, 0.5}, {5.1, 1.5, 0.9}, darkGreen);
    triangle({5.7, 2, 0.5}, {6.3, 2, 0.5}, {5.1, 1.5, 0.9}, green);
    triangle({6.3, 2, 0.5}, {6.7, 2, 0.6}, {5.1, 1.5, 0.9}, darkGreen);
    triangle({6.7, 2, 0.6}, {7, 2, 0.9}, {5.1, 1.5, 0.9}, green);
    quad({7, 2, 0.9}, {7, 2, 1.1}, {5.1, 1.5, 1.1}, {5.1, 1.5, 0.9}, darkGreen);
    triangle({7, 2, 1.1}, {6.7, 2, 1.4}, {5.1, 1.5, 1.1}, green);
    triangle({6.7, 2, 1.4}, {6.3, 2, 1.5}, {5.1, 1.5, 1.1}, darkGreen);
    triangle({6.3, 2, 1.5}, {5.7, 2, 1.5}, {5.1, 1.5, 1.1}, green);
    triangle({5.7, 2, 1.5}, {5.3, 2, 1.4}, {5.1, 1.5, 1.1}, darkGreen);
    triangle({5.3, 2, 1.4}, {5, 2, 1.2}, {5.1, 1.5, 1.1}, green);

    // The surfaces rising from the far field's back edge to the bowl's rim.
    quad({0, 3, 0}, {2, 3, 0}, {2, 0, 1.6}, {0, 0, 1.6}, green);
    pattern(3, green, darkGreen);
    triangle({2, 3, 0}, {5, 3, 0}, {2, 0, 1.6}, darkGreen);
    triangle({5, 2, 0.8}, {5, 3, 0}, {2, 0, 1.6}, green);
    triangle({5, 2, 0.8}, {5.3, 2, 0.6}, {5, 3, 0}, darkGreen);
    triangle({5, 3, 0}, {5.3, 3, 0}, {5.3, 2, 0.6}, green);
    triangle({5.3, 3, 0}, {5.7, 3, 0}, {5.3, 2, 0.6}, darkGreen);
    triangle({5.3, 2, 0.6}, {5.7, 2, 0.5}, {5.7, 3, 0}, green);
    quad({5.7, 3, 0}, {6.3, 3, 0}, {6.3, 2, 0.5}, {5.7, 2, 0.5}, darkGreen);
    triangle({6.3, 2, 0.5}, {6.7, 2, 0.6}, {6.3, 3, 0}, green);
    triangle({6.3, 3, 0}, {6.7, 3, 0}, {6.7, 2, 0.6}, darkGreen);
    triangle({6.7, 3, 0}, {7, 3, 0}, {6.7, 2, 0.6}, green);
    triangle({6.7, 2, 0.6}, {7, 2, 0.9}, {7, 3, 0}, darkGreen);
    quad({7, 3, 0}, {8, 3, 0}, {8, 2, 0.9}, {7, 2, 0.9}, green);

    // The surfaces falling from the rim to the ground along z = 2.
    quad({7, 2, 0.9}, {8, 2, 0.9}, {8, 0, 2}, {7, 0, 2}, darkGreen);
    triangle({7, 2, 0.9}, {7, 2, 1.1}, {7.5, 0, 2}, green);
    triangle({7, 2, 1.1}, {6.7, 2, 1.4}, {7.5, 0, 2}, darkGreen);
    triangle({6.7, 0, 2}, {7.5, 0, 2}, {6.7, 2, 1.4}, green);
    triangle({6.3, 0, 2}, {6.7, 0, 2}, {6.7, 2, 1.4}, darkGreen);
    triangle({6.7, 2, 1.4}, {6.3, 2, 1.5}, {6.3, 0, 2}, green);
    quad({6.3, 2, 1.5}, {5.7, 2, 1.5}, {5.7, 0, 2}, {6.3, 0, 2}, darkGreen);
    triangle({5.7, 2, 1.5}, {5.3, 2, 1.4}, {5.7, 0, 2}, green);
    triangle({5.3, 0, 2}, {5.7, 0, 2}, {5.3, 2, 1.4}, darkGreen);
    triangle({5, 0, 2}, {5.3, 0, 2}, {5.3, 2, 1.4}, green);
    triangle({5.3, 2, 1.4}, {5, 2, 1.2}, {5, 0, 2}, darkGreen);
    triangle({2, 0, 2}, {5, 0, 2}, {5, 2, 1.2}, green);

    // The chute from the bowl's lowest edge down below the ground.
    triangle({2, 0, 1.6}, {5, 2, 0.8}, {5.1, 1.5, 0.9}, darkGreen);
    triangle({2, 0, 1.6}, {2.1, -0.5, 1.7}, {5.1, 1.5, 0.9}, darkGreen);
    triangle({2.1, -0.5, 1.7}, {2.1, -0.5, 1.9}, {5.1, 1.5, 0.9}, green);
    triangle({5.1, 1.5, 0.9}, {5.1, 1.5, 1.1}, {2.1, -0.5, 1.9}, green);
    triangle({2.1, -0.5, 1.9}, {2, 0, 2}, {5.1, 1.5, 1.1}, darkGreen);
    triangle({5.1, 1.5, 1.1}, {5, 2, 1.2}, {2, 0, 2}, darkGreen);

    // The grey walls around the start point, open towards the ramp. They are
    // drawn by their grid alone: their plain colour is never seen.
    const Vector3 darkGrey(0.2, 0.2, 0.2);
    const Vector3 lightGrey(0.4, 0.4, 0.4);
    quad({4.5, 1, 5.5}, {4.5, 1, 7.5}, {4.5, 0, 7.5}, {4.5, 0, 5.5}, {150, 100, 0});
    pattern(11, darkGrey, lightGrey);
    quad({4.5, 1, 7.5}, {7.5, 1, 7.5}, {7.5, 0, 7.5}, {4.5, 0, 7.5}, {150, 100, 0});
    pattern(11, darkGrey, lightGrey);
    quad({7.5, 1, 5.5}, {7.5, 1, 7.5}, {7.5, 0, 7.5}, {7.5, 0, 5.5}, {150, 100, 0});
    pattern(11, darkGrey, lightGrey);
    quad({6.5, 1, 5.5}, {7.5, 1, 5.5}, {7.5, 0, 5.5}, {6.5, 0, 5.5}, {150, 100, 0});
    pattern(11, darkGrey, lightGrey);
    quad({4.5, 1, 5.5}, {5.5, 1, 5.5}, {5.5, 0, 5.5}, {4.5, 0, 5.5}, {150, 100, 0});
    pattern(11, darkGrey, lightGrey);
    return table;
}

}  // namespace

const Course& builtInCourse() {
    static const Course course = makeBuiltInCourse();
    return course;
}
