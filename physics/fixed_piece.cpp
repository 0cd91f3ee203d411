/*
 * Answers all three motion getters through the derived piece's center() and ignores the setters,
 * storing nothing itself.
 */
#include "physics/fixed_piece.h"

Vector3 FixedPiece::position() const {
    return center();
}

Vector3 FixedPiece::velocity() const {
    return center();
}

Vector3 FixedPiece::acceleration() const {
    return center();
}

void FixedPiece::setPosition(Vector3) {}

void FixedPiece::setVelocity(Vector3) {}

void FixedPiece::setAcceleration(Vector3) {}
