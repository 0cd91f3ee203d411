/*
 * Turns the text of a hole into a Course and back, and gives a course an identity. Reading goes
 * from the file to its text, through checks of length and ASCII, to the TOML parser, and then key
 * by key into the Course; the first fault found throws a Refusal, which parseCourse turns into an
 * error text with its line. Shapes are checked as their corners are read, and the start point
 * last, because that test builds the real pieces. Writing uses one fixed layout, and the identity
 * is a hash of that written text, so reading and writing have to stay in step.
 */
#include "course/course_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <utility>

#include <toml++/toml.h>

#include "course/quad_piece.h"
#include "course/triangle_piece.h"
#include "platform/regular_file.h"

namespace {

// A corner or an edge closer to its neighbour than this, or a piece with less
// area, is degenerate: its normal or an edge's direction would not be a number.
constexpr double shortestEdge = 1e-9;  // world units
constexpr double leastArea = 1e-9;     // square world units
// A four-cornered piece's fourth corner may lie this far from the plane of the
// other three: the contact test and the bounce use that plane alone.
constexpr double planeTolerance = 1e-9;  // world units
constexpr int leastPar = 1;
constexpr int mostPar = 20;
constexpr std::size_t longestName = 60;  // bytes
constexpr int mostDivisions = 64;
// The ball's radius, world units: the start point's test puts a ball there.
constexpr double ballRadius = 0.1;

// A refusal: its line, 0 for the whole file, and its reason.
struct Refusal {
    std::size_t line;
    std::string reason;
};

// Ends the reading at once. Since it never returns, callers may go on to use a pointer they have
// just tested for null without an else. Refusal is no standard exception: parseCourse is where it
// is caught.
[[noreturn]] void refuse(const toml::node& at, const std::string& reason) {
    throw Refusal{at.source().begin.line, reason};
}

[[noreturn]] void refuseFile(const std::string& reason) {
    throw Refusal{0, reason};
}

// The ball as the start point's test sees it: a sphere that touches nothing.
class ProbeBall : public CourseElement {
public:
    // checkStart hands it to the touches test of each piece. The centre and the position are the
    // same point, so a piece may ask for either, and the setters do nothing, so no piece can move
    // it between two tests.
    explicit ProbeBall(Vector3 centre) : at(centre) {}
    bool touches(const CourseElement*) const override { return false; }
    Vector3 normal() const override { return Vector3(0, 0, 0); }
    Vector3 center() const override { return at; }
    void draw() const override {}
    Vector3 position() const override { return at; }
    Vector3 velocity() const override { return Vector3(0, 0, 0); }
    Vector3 acceleration() const override { return Vector3(0, 0, 0); }
    double radius() const override { return ballRadius; }
    void setPosition(Vector3) override {}
    void setVelocity(Vector3) override {}
    void setAcceleration(Vector3) override {}
    void setPattern(int, Vector3, Vector3) override {}

private:
    Vector3 at;
};

// Refuses every key of the table that is not one of the known ones.
void refuseUnknownKeys(const toml::table& table, std::initializer_list<std::string_view> known) {
    for (auto&& [key, value] : table) {
        bool found = false;
        for (const std::string_view name : known) {
            found = found || key.str() == name;
        }
        if (!found) {
            // Thrown directly because a key is not a node. The line is the key's own, so a
            // misspelt key deep in a long piece is reported where it stands and not at the head of
            // its table.
            throw Refusal{key.source().begin.line, "unknown key '" + std::string(key.str()) + "'"};
        }
    }
}

// The node that the key holds; a missing one is refused at the table's line,
// or for the whole file when the table is the file.
const toml::node& required(const toml::table& table, std::string_view key, const std::string& what,
                           bool wholeFile = false) {
    // The reference returned points into the parsed table and is good only as long as that table
    // lives; readCourse copies what it needs out of it.
    const toml::node* node = table.get(key);
    if (node == nullptr) {
        const std::string reason = what + " has no '" + std::string(key) + "'";
        if (wholeFile) {
            refuseFile(reason);
        }
        refuse(table, reason);
    }
    return *node;
}

const toml::node& requiredOfFile(const toml::table& file, std::string_view key) {
    return required(file, key, "the hole", true);
}

double number(const toml::node& node, const std::string& what) {
    double value = 0;
    // A whole number may be written without a point, so 2 and 2.0 give the same value. Whole
    // numbers are compared as integers, before any conversion, and from both sides, because the
    // smallest 64-bit integer has no positive counterpart to take.
    if (const auto* integer = node.as_integer()) {
        const std::int64_t i = integer->get();
        if (i < -static_cast<std::int64_t>(largestCourseNumber) ||
            i > static_cast<std::int64_t>(largestCourseNumber)) {
            refuse(node, what + " is not a number from -1000 to 1000");
        }
        value = static_cast<double>(i);
    } else if (const auto* floating = node.as_floating_point()) {
        value = floating->get();
        // TOML can write inf and nan. The test for finite values is needed for nan, which compares
        // false with everything and would pass the range test alone.
        if (!std::isfinite(value) || std::fabs(value) > largestCourseNumber) {
            refuse(node, what + " is not a number from -1000 to 1000");
        }
    } else {
        refuse(node, what + " is not a number");
    }
    return value;
}

const toml::array& list(const toml::node& node, std::size_t least, std::size_t most,
                        const std::string& what) {
    const toml::array* array = node.as_array();
    if (array == nullptr) {
        refuse(node, what + " is not a list");
    }
    if (array->size() < least || array->size() > most) {
        // The wording "least or most" is right only while the two bounds are neighbours, as in "3
        // or 4" for a piece's corners.
        const std::string count = least == most
                                      ? std::to_string(least)
                                      : std::to_string(least) + " or " + std::to_string(most);
        refuse(node, what + " does not have " + count + " items");
    }
    return *array;
}

// Three numbers: a point or a colour.
Vector3 triple(const toml::node& node, const std::string& what) {
    const toml::array& array = list(node, 3, 3, what);
    return Vector3(number(array[0], what), number(array[1], what), number(array[2], what));
}

int integer(const toml::node& node, int least, int most, const std::string& what) {
    const auto* value = node.as_integer();
    // Compared in 64 bits before the cast, so 4294967297 is refused instead of becoming 1. A float
    // is refused even when it is whole: 3.0 is no par.
    if (value == nullptr || value->get() < least || value->get() > most) {
        refuse(node, what + " is not a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most));
    }
    return static_cast<int>(value->get());
}

// Half the length of the cross product of two sides: for (0, 0, 0), (2, 0, 0) and (0, 2, 0) that
// is 4 / 2 = 2. Corners on one line give 0.
double area(const Vector3& a, const Vector3& b, const Vector3& c) {
    return cross(b - a, c - a).length() / 2;
}

// The piece's corners, refused when the piece is degenerate.
void checkShape(const toml::node& at, const Vector3* corners, int count, const std::string& what) {
    for (int i = 0; i < count; ++i) {
        // The remainder closes the outline: with three corners the pairs are 0-1, 1-2 and 2-0.
        // Only neighbours are compared; opposite corners in one place are caught by the areas
        // below.
        if ((corners[(i + 1) % count] - corners[i]).length() < shortestEdge) {
            refuse(at, what + " has two corners in one place");
        }
    }
    if (count == 3) {
        if (area(corners[0], corners[1], corners[2]) < leastArea) {
            refuse(at, what + " has its corners on one line");
        }
        return;
    }
    // The piece is split along the diagonal from its first to its third corner, and both halves
    // must have an area. The first half is also what makes the normal below possible.
    if (area(corners[0], corners[1], corners[2]) < leastArea ||
        area(corners[0], corners[2], corners[3]) < leastArea) {
        refuse(at, what + " has no area");
    }
    // With n of length 1, the dot product is the fourth corner's distance from the plane, its sign
    // depending on the order of the corners. For (0, 0, 0), (1, 0, 0), (1, 0, 1) and (0, 0.5, 1),
    // n is (0, -1, 0) and the product -0.5, so the piece is refused.
    Vector3 n = cross(corners[1] - corners[0], corners[2] - corners[0]);
    n.setLength(1.0);
    if (std::fabs(dot(n, corners[3] - corners[0])) > planeTolerance) {
        refuse(at, what + " has corners that are not in one plane");
    }
}

std::array<Vector3, 4> cornersOf(const toml::node& node, std::size_t least, std::size_t most,
                                 int& count, const std::string& what) {
    const toml::array& array = list(node, least, most, what + "'s corners");
    // Starts from a fresh piece's corners, so that a triangle's unused fourth corner is (0, 0, 0).
    // The array has room for four: most must not be greater.
    std::array<Vector3, 4> corners = PieceData().corners;
    count = static_cast<int>(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        corners[i] = triple(array[i], what + "'s corner " + std::to_string(i + 1));
    }
    checkShape(node, corners.data(), count, what);
    return corners;
}

PieceData readPiece(const toml::node& node, std::size_t index) {
    const std::string what = "piece " + std::to_string(index + 1);
    const toml::table* table = node.as_table();
    if (table == nullptr) {
        refuse(node, what + " is not a table");
    }
    refuseUnknownKeys(*table, {"corners", "color", "checkerboard", "hazard"});
    PieceData piece;
    // Also sets piece.cornerCount, which the checkerboard's test below relies on, so the corners
    // have to be read first.
    piece.corners = cornersOf(required(*table, "corners", what), 3, 4, piece.cornerCount, what);
    piece.color = triple(required(*table, "color", what), what + "'s color");
    if (const toml::node* grid = table->get("checkerboard")) {
        if (piece.cornerCount == 3) {
            refuse(*grid, what + " is a triangle, which has no checkerboard");
        }
        const toml::table* pattern = grid->as_table();
        if (pattern == nullptr) {
            refuse(*grid, what + "'s checkerboard is not a table");
        }
        refuseUnknownKeys(*pattern, {"divisions", "colors"});
        const std::string gridWhat = what + "'s checkerboard";
        // At least 1, because 0 divisions is how a PieceData says that it has no grid: a grid of 0
        // would be lost when the course is written again.
        piece.divisions = integer(required(*pattern, "divisions", gridWhat), 1, mostDivisions,
                                  gridWhat + "'s divisions");
        const toml::array& colors =
            list(required(*pattern, "colors", gridWhat), 2, 2, gridWhat + "'s colors");
        piece.colorA = triple(colors[0], gridWhat + "'s first color");
        piece.colorB = triple(colors[1], gridWhat + "'s second color");
    }
    // Optional: a piece without the key keeps its default and is no hazard. Only a TOML boolean
    // will do, not 1 or "true".
    if (const toml::node* hazard = table->get("hazard")) {
        const auto* flag = hazard->as_boolean();
        if (flag == nullptr) {
            refuse(*hazard, what + "'s hazard is not true or false");
        }
        piece.hazard = flag->get();
    }
    return piece;
}

std::string readName(const toml::node& node) {
    const auto* text = node.as_string();
    if (text == nullptr) {
        refuse(node, "the name is not a string");
    }
    const std::string& name = text->get();
    // The length counts bytes of UTF-8, not letters: a name of 31 letters that take two bytes each
    // is 62 bytes long and is refused.
    if (name.empty() || name.size() > longestName) {
        refuse(node, "the name is not 1 to 60 bytes long");
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // An escape in the file can put a line break or a tab in the name. Such a byte is refused
        // because quoted writes bytes below 0x80 as they are, and a raw line break in its string
        // could not be read back. Bytes from 0x80 up belong to UTF-8 letters and pass.
        if (byte < 0x20 || byte == 0x7F) {
            refuse(node, "the name holds a control character");
        }
    }
    return name;
}

// The ball on the start point must hang free: inside or against a piece it
// would be bounced out of it, or held there, by no rule of the game.
void checkStart(const toml::node& at, const Course& course) {
    const ProbeBall probe(course.start);
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        const PieceData& piece = course.pieces[i];
        const std::array<Vector3, 4>& p = piece.corners;
        // Made anew for this test alone and freed at the end of each pass, with the same
        // constructors that addCoursePieces uses, so the test meets the pieces as they are in
        // play. Colours and grids are left out.
        std::unique_ptr<CourseElement> made;
        if (piece.cornerCount == 3) {
            made = std::make_unique<TrianglePiece>(p[0], p[1], p[2]);
        } else {
            made = std::make_unique<QuadPiece>(p[0], p[1], p[2], p[3]);
        }
        if (made->touches(&probe)) {
            refuse(at, "the ball on the start point touches piece " + std::to_string(i + 1));
        }
    }
}

Course readCourse(const toml::table& file) {
    refuseUnknownKeys(file, {"format", "name", "par", "start", "putter", "cup", "piece"});
    const toml::node& format = requiredOfFile(file, "format");
    const auto* version = format.as_integer();
    // Tested before the other values are read, so that a file of another format is refused for
    // that and not for some value it holds.
    if (version == nullptr || version->get() != courseFormatVersion) {
        refuse(format, "not a hole of format " + std::to_string(courseFormatVersion));
    }
    Course course;
    course.name = readName(requiredOfFile(file, "name"));
    course.par = integer(requiredOfFile(file, "par"), leastPar, mostPar, "the par");
    // The node is kept, not just its value, so that checkStart can name the start point's line
    // after all the pieces have been read.
    const toml::node& start = requiredOfFile(file, "start");
    course.start = triple(start, "the start point");
    course.putter = triple(requiredOfFile(file, "putter"), "the putter's place");
    int cupCorners = 0;
    course.cup = cornersOf(requiredOfFile(file, "cup"), 4, 4, cupCorners, "the cup");

    const toml::node& pieces = requiredOfFile(file, "piece");
    const toml::array* array = pieces.as_array();
    if (array == nullptr || !array->is_array_of_tables()) {
        refuse(pieces, "'piece' is not a list of [[piece]] tables");
    }
    if (array->empty() || array->size() > mostCoursePieces) {
        refuse(pieces, "the hole does not have 1 to 1000 pieces");
    }
    for (std::size_t i = 0; i < array->size(); ++i) {
        course.pieces.push_back(readPiece((*array)[i], i));
    }
    // Last, since it needs every piece, and each of them already known to have a proper shape.
    checkStart(start, course);
    return course;
}

std::string numberText(double value) {
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as exactly
    // the same double: 0.1 gives "0.1" and not a long tail of digits. The longest such text is 24
    // characters, so the buffer is large enough.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    std::string shortest(text, written.ptr);
    // Written as a TOML float: "-0" would read back as the integer 0.
    if (shortest.find_first_of(".e") == std::string::npos) {
        shortest += ".0";
    }
    return shortest;
}

std::string tripleText(const Vector3& v) {
    return "[" + numberText(v.x) + ", " + numberText(v.y) + ", " + numberText(v.z) + "]";
}

std::string cornersText(const Vector3* corners, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ", ") + tripleText(corners[i]);
    }
    return text + "]";
}

// A TOML string of ASCII alone: a letter beyond it (the text is UTF-8, as
// the reader took it) written as its \u or \U escape.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte == '"' || byte == '\\') {
                out += '\\';
            }
            out += text[i];
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        std::uint32_t point = byte & (0x7Fu >> length);
        // The second condition stops at the end of the text when a letter is cut short there.
        for (int k = 1; k < length && i + 1 < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
        }
        char escape[16];
        // Four digits reach only to FFFF; a letter beyond that needs the eight-digit form. The
        // longer escape has 10 characters, which fits with its terminator.
        std::snprintf(escape, sizeof escape, point > 0xFFFF ? "\\U%08X" : "\\u%04X",
                      static_cast<unsigned>(point));
        out += escape;
    }
    return out + "\"";
}

// A course file is ASCII: a letter beyond it goes in a string as its escape.
// (toml++ 3.3 meets undefined behaviour on some non-ASCII letters outside a
// string, in its test for Unicode white space.)
void refuseNonAscii(const std::string& text) {
    // Lines are counted here because this runs before the parser, when there are no nodes yet to
    // tell their place.
    std::size_t line = 1;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            throw Refusal{line,
                          "a byte that is not ASCII (write a letter beyond it as \\u and "
                          "its four hexadecimal digits)"};
        }
    }
}

}  // namespace

// The text has to be one that parseCourse takes back as the same course. It is also what
// courseIdentity hashes, so changing anything in it, even the opening comment or a space, changes
// the identity of every course.
std::string formatCourse(const Course& course) {
    std::ostringstream out;
    out << "# A hole of Quindle Golf: docs/course-format.md describes the file.\n"
        << "format = " << courseFormatVersion << '\n'
        << "name = " << quoted(course.name) << '\n'
        << "par = " << course.par << '\n'
        << "start = " << tripleText(course.start) << '\n'
        << "putter = " << tripleText(course.putter) << '\n'
        << "cup = " << cornersText(course.cup.data(), 4) << '\n';
    for (const PieceData& piece : course.pieces) {
        out << "\n[[piece]]\n"
            << "corners = " << cornersText(piece.corners.data(), piece.cornerCount) << '\n'
            << "color = " << tripleText(piece.color) << '\n';
        if (piece.divisions != 0) {
            out << "checkerboard = { divisions = " << piece.divisions << ", colors = ["
                << tripleText(piece.colorA) << ", " << tripleText(piece.colorB) << "] }\n";
        }
        if (piece.hazard) {
            out << "hazard = true\n";
        }
    }
    return out.str();
}

CourseReading parseCourse(const std::string& text) {
    CourseReading reading;
    try {
        // The cheap tests come first, and both must pass before toml::parse sees the text.
        if (text.size() > largestCourseFile) {
            refuseFile("longer than 1 MiB");
        }
        refuseNonAscii(text);
        const toml::table file = toml::parse(text);
        reading.course = readCourse(file);
    } catch (const toml::parse_error& error) {
        reading.error = "line " + std::to_string(error.source().begin.line) + ": " +
                        std::string(error.description());
    } catch (const Refusal& refusal) {
        reading.error = refusal.line == 0
                            ? refusal.reason
                            : "line " + std::to_string(refusal.line) + ": " + refusal.reason;
    }
    // Whoever gets an error gets a default course with it, never a half-read one.
    if (!reading.error.empty()) {
        reading.course = Course();
    }
    return reading;
}

CourseReading readCourseFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = readRegularFile(path, largestCourseFile, why);
    CourseReading reading;
    if (!text) {
        reading.error = path + ": " + why;
        return reading;
    }
    reading = parseCourse(*text);
    if (!reading.error.empty()) {
        reading.error = path + ": " + reading.error;
    }
    return reading;
}

// Hashing the written form and not the file means that spacing, comments, the order of keys and 2
// against 2.0 make no difference, while the name, the par and every coordinate do.
std::string courseIdentity(const Course& course) {
    // FNV-1a, 64 bits: an identity, not a secret.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : formatCourse(course)) {
        // The byte goes in before the multiplication, in that order for FNV-1a, and the product
        // wraps round at 64 bits by design. The cast keeps a byte from being sign-extended over
        // the whole hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    // Filled from the end, as the lowest four bits come off first. All 16 digits are written,
    // leading zeros too, so identities have one length.
    for (int i = 15; i >= 0; --i) {
        digits[i] = "0123456789abcdef"[hash & 0xF];
        hash >>= 4;
    }
    digits[16] = '\0';
    return digits;
}
