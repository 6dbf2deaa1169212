#pragma once

#include "common/Money.h"

#include <QChar>
#include <QString>

namespace gtr {

// A percentage typed on a screen. "," is the decimal separator and "." groups thousands, as the
// screens show them; where the configuration's separator is "." and no "," was typed, a single
// "." is the decimal point. A sign may lead. At most two decimals count: "100,001" is refused,
// never rounded to 100,00 (zeros after the second decimal change nothing and are accepted).
enum class PercentReading { Ok, Unreadable, TooManyDecimals };

struct TypedPercent {
    PercentReading reading = PercentReading::Unreadable;
    Money value;
    bool ok() const { return reading == PercentReading::Ok; }
};

TypedPercent readPercent(const QString &typed, QChar configuredSeparator);

// The refusal of a value with more than two decimals.
QString tooManyDecimalsText();

// The "%Rateio" of a rule: above zero and at most 100. The message is empty when accepted.
struct PercentCheck {
    QString message;
    Money value;
    bool ok() const { return message.isEmpty(); }
};
PercentCheck checkRulePercent(const QString &typed, QChar configuredSeparator);

// A percentage as the screens show it ("25,00").
QString percentOnScreen(const Money &value);
// The text a percentage field keeps when the cursor leaves it: the value in the screen's form,
// a text with too many decimals as typed (so that its check refuses it), anything else "0,00".
QString percentFieldText(const QString &typed, QChar configuredSeparator);

} // namespace gtr
