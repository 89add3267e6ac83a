#include "Decimal.h"

#include "EmbeddedDatabase.h"

#include <bid_conf.h>
#include <bid_functions.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace db {

namespace {

BID_UINT128 raw(const std::uint64_t (&w)[2])
{
    BID_UINT128 v;
    std::memcpy(&v, w, sizeof v);
    return v;
}

Decimal wrap(BID_UINT128 v);

// 10 to the power -digits, the quantum ROUND and TRUNC cut to.
BID_UINT128 quantum(int digits)
{
    _IDEC_flags flags = 0;
    std::string text = "1E" + std::to_string(-digits);
    return bid128_from_string(text.data(), BID_ROUNDING_TO_NEAREST, &flags);
}

} // namespace

// Decimal keeps the 128 bits in plain words, so that the library's header stays here.
static_assert(sizeof(BID_UINT128) == 2 * sizeof(std::uint64_t));

Decimal::Decimal() : m_w{0, 0}
{
    const BID_UINT128 zero = bid128_from_int64(0);
    std::memcpy(m_w, &zero, sizeof zero);
}

namespace {

Decimal wrap(BID_UINT128 v)
{
    Decimal d;
    static_assert(sizeof d == sizeof v);
    std::memcpy(static_cast<void *>(&d), &v, sizeof v);
    return d;
}

} // namespace

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) throw Error("ORA-01426: estouro numérico (valor não finito)");
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;  // shortest text that reads back
    *end = '\0';
    _IDEC_flags flags = 0;
    return wrap(bid128_from_string(text, BID_ROUNDING_TO_NEAREST, &flags));
}

std::optional<Decimal> Decimal::fromLiteral(const char *text)
{
    std::string copy(text);
    _IDEC_flags flags = 0;
    const BID_UINT128 v = bid128_from_string(copy.data(), BID_ROUNDING_TO_NEAREST, &flags);
    if (bid128_isNaN(v) || !bid128_isFinite(v) || (flags & BID_INEXACT_EXCEPTION)) return std::nullopt;
    return wrap(v);
}

bool Decimal::operator==(const Decimal &o) const
{
    _IDEC_flags flags = 0;
    return bid128_quiet_equal(raw(m_w), raw(o.m_w), &flags) != 0;
}

Decimal Decimal::fromInteger(std::int64_t value) { return wrap(bid128_from_int64(value)); }

std::optional<std::int64_t> Decimal::toInteger() const
{
    const BID_UINT128 v = raw(m_w);
    _IDEC_flags flags = 0;
    const BID_UINT128 whole = bid128_round_integral_zero(v, &flags);
    if (!bid128_quiet_equal(v, whole, &flags)) return std::nullopt;
    flags = 0;
    const BID_SINT64 n = bid128_to_int64_int(v, &flags);
    if (flags & BID_INVALID_EXCEPTION) return std::nullopt;
    return n;
}

double Decimal::toDouble() const
{
    _IDEC_flags flags = 0;
    return bid128_to_binary64(raw(m_w), BID_ROUNDING_TO_NEAREST, &flags);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    _IDEC_flags flags = 0;
    return wrap(bid128_add(raw(m_w), raw(o.m_w), BID_ROUNDING_TO_NEAREST, &flags));
}

Decimal Decimal::operator-(const Decimal &o) const
{
    _IDEC_flags flags = 0;
    return wrap(bid128_sub(raw(m_w), raw(o.m_w), BID_ROUNDING_TO_NEAREST, &flags));
}

Decimal Decimal::operator*(const Decimal &o) const
{
    _IDEC_flags flags = 0;
    return wrap(bid128_mul(raw(m_w), raw(o.m_w), BID_ROUNDING_TO_NEAREST, &flags));
}

Decimal Decimal::operator/(const Decimal &o) const
{
    if (o.isZero()) throw Error("ORA-01476: o divisor é igual a zero");
    _IDEC_flags flags = 0;
    return wrap(bid128_div(raw(m_w), raw(o.m_w), BID_ROUNDING_TO_NEAREST, &flags));
}

bool Decimal::isZero() const { return bid128_isZero(raw(m_w)) != 0; }

namespace {

Decimal cut(const std::uint64_t (&w)[2], int digits, _IDEC_round mode, const Decimal &self)
{
    _IDEC_flags flags = 0;
    const BID_UINT128 q = bid128_quantize(raw(w), quantum(digits), mode, &flags);
    // More than 34 digits before the cut: nothing lies beyond it.
    if (flags & BID_INVALID_EXCEPTION) return self;
    return wrap(q);
}

} // namespace

Decimal Decimal::rounded(int digits) const { return cut(m_w, digits, BID_ROUNDING_TIES_AWAY, *this); }
Decimal Decimal::truncated(int digits) const { return cut(m_w, digits, BID_ROUNDING_TO_ZERO, *this); }

} // namespace db
