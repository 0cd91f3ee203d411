#include "app/icon.h"

#include <cstdio>
#include <vector>

namespace {

// The drawing lies on a square 256 units a side, x to the right, y down.
constexpr double drawingSide = 256;

struct Colour {
    unsigned char red, green, blue;
};

struct Point {
    double x, y;
};

// An ellipse (a circle when the radii are equal) or a polygon, filled with
// one colour; later shapes cover earlier ones.
struct Shape {
    Colour colour;
    bool ellipse;
    Point centre;  // ellipse
    double radiusX, radiusY;  // ellipse
    std::vector<Point> corners;  // polygon, in order round it
};

Shape ellipse(Colour colour, double x, double y, double radiusX, double radiusY) {
    return Shape{colour, true, {x, y}, radiusX, radiusY, {}};
}

Shape polygon(Colour colour, std::vector<Point> corners) {
    return Shape{colour, false, {0, 0}, 0, 0, std::move(corners)};
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> drawing = {
        ellipse({30, 104, 40}, 128, 128, 124, 124),  // the green's rim
        ellipse({74, 168, 72}, 128, 128, 114, 114),  // the green
        ellipse({12, 16, 14}, 162, 186, 36, 14),  // the cup
        polygon({236, 236, 228}, {{158, 34}, {166, 34}, {166, 186}, {158, 186}}),  // the pole
        polygon({214, 36, 44}, {{166, 36}, {230, 64}, {166, 94}}),  // the flag
        ellipse({52, 128, 56}, 90, 200, 34, 9),  // the ball's shadow
        ellipse({176, 180, 188}, 84, 166, 36, 36),  // the ball's shaded side
        ellipse({252, 252, 252}, 79, 160, 29, 29),  // the ball's lit side
    };
    return drawing;
}

bool covers(const Shape& shape, Point point) {
    if (shape.ellipse) {
        const double dx = (point.x - shape.centre.x) / shape.radiusX;
        const double dy = (point.y - shape.centre.y) / shape.radiusY;
        return dx * dx + dy * dy <= 1;
    }
    // Even-odd rule: count the edges that cross the ray to the right.
    bool inside = false;
    const std::vector<Point>& c = shape.corners;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if ((c[i].y > point.y) != (c[j].y > point.y) &&
            point.x < c[j].x + (point.y - c[j].y) * (c[i].x - c[j].x) / (c[i].y - c[j].y)) {
            inside = !inside;
        }
    }
    return inside;
}

// The topmost shape at the point, or null where there is none.
const Shape* shapeAt(Point point) {
    const Shape* top = nullptr;
    for (const Shape& shape : shapes()) {
        if (covers(shape, point)) {
            top = &shape;
        }
    }
    return top;
}

std::string hex(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace

RgbaPicture drawIcon(int side) {
    // Each pixel is the average of samples × samples points spread over it.
    constexpr int samples = 4;
    RgbaPicture picture;
    picture.width = side;
    picture.height = side;
    const auto pixelSide = static_cast<std::size_t>(side);
    picture.pixels.assign(pixelSide * pixelSide * 4, 0);
    const double unitsPerPixel = drawingSide / side;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            int covered = 0;
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Point point{(column + (sx + 0.5) / samples) * unitsPerPixel,
                                      (row + (sy + 0.5) / samples) * unitsPerPixel};
                    if (const Shape* shape = shapeAt(point)) {
                        ++covered;
                        red += shape->colour.red;
                        green += shape->colour.green;
                        blue += shape->colour.blue;
                    }
                }
            }
            if (covered == 0) {
                continue;
            }
            const std::size_t index =
                static_cast<std::size_t>(row) * pixelSide + static_cast<std::size_t>(column);
            unsigned char* pixel = &picture.pixels[index * 4];
            pixel[0] = static_cast<unsigned char>(red / covered);
            pixel[1] = static_cast<unsigned char>(green / covered);
            pixel[2] = static_cast<unsigned char>(blue / covered);
            pixel[3] = static_cast<unsigned char>(covered * 255 / (samples * samples));
        }
    }
    return picture;
}

std::string iconSvg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n";
    for (const Shape& shape : shapes()) {
        char element[256];
        if (shape.ellipse) {
            std::snprintf(element, sizeof element,
                          "  <ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\"/>\n",
                          shape.centre.x, shape.centre.y, shape.radiusX, shape.radiusY,
                          hex(shape.colour).c_str());
            svg += element;
            continue;
        }
        svg += "  <polygon points=\"";
        for (std::size_t i = 0; i < shape.corners.size(); ++i) {
            std::snprintf(element, sizeof element, "%s%g,%g", i == 0 ? "" : " ",
                          shape.corners[i].x, shape.corners[i].y);
            svg += element;
        }
        svg += "\" fill=\"" + hex(shape.colour) + "\"/>\n";
    }
    return svg + "</svg>\n";
}
