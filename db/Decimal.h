#pragma once
// An Oracle NUMBER as the stand-in computes it: IEEE 754 decimal128 (34 digits),
// so that sums, rounding and arithmetic are exact and do not depend on the order
// a plan reads the rows in. SQLite keeps the values as doubles; a double stands
// for the decimal of its shortest text (46775.824, never 46775.82399999999...).

#include <cstdint>
#include <optional>

namespace db {

class Decimal {
public:
    Decimal();  // zero
    static Decimal fromDouble(double value);  // not finite: Error
    static Decimal fromInteger(std::int64_t value);
    // A numeric literal as Oracle reads it (digits, point, exponent); nullopt otherwise.
    static std::optional<Decimal> fromLiteral(const char *text);

    // The nearest double; the whole number itself when it is one that fits 64 bits.
    double toDouble() const;
    std::optional<std::int64_t> toInteger() const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator/(const Decimal &other) const;  // by zero: Error ORA-01476
    bool isZero() const;
    bool operator==(const Decimal &other) const;

    // To `digits` places after the point (negative: before it), Oracle's way:
    // ROUND half away from zero, TRUNC towards zero.
    Decimal rounded(int digits) const;
    Decimal truncated(int digits) const;

private:
    std::uint64_t m_w[2];
};

} // namespace db
