// libFuzzer target for the course reader: the input is the whole file's
// text. Besides the sanitizers' checks it stops on a broken promise of the
// reader: a refusal without a reason, or an accepted hole that breaks the
// limits or does not read back the same once written out again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "course/course_file.h"

namespace {

void require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

bool withinLimits(const Vector3& v) {
    for (const double component : {v.x, v.y, v.z}) {
        if (!std::isfinite(component) || std::fabs(component) > largestCourseNumber) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CourseReading reading = parseCourse(text);
    if (!reading.error.empty()) {
        require(reading.course.pieces.empty());
        return 0;
    }
    const Course& course = reading.course;
    require(size <= largestCourseFile);
    require(!course.pieces.empty() && course.pieces.size() <= mostCoursePieces);
    require(withinLimits(course.start) && withinLimits(course.putter));
    for (const PieceData& piece : course.pieces) {
        require(piece.cornerCount == 3 || piece.cornerCount == 4);
        for (const Vector3& corner : piece.corners) {
            require(withinLimits(corner));
        }
    }
    const std::string canonical = formatCourse(course);
    const CourseReading again = parseCourse(canonical);
    require(again.error.empty());
    require(formatCourse(again.course) == canonical);
    return 0;
}
