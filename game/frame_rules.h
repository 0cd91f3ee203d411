#pragma once

// What the frame's rules found, as the frame, the overlay and the stroke sweep
// act on it.

// What the motion rule found at the start of a frame.
enum class Motion { resting, moving, justStopped };

// The rule that sent the ball back to the start point in a frame, if any.
enum class SendBack { none, hazard, offCourse };
