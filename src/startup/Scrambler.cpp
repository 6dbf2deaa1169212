#include "startup/Scrambler.h"

#include "common/ProgramFolder.h"

#include <QSet>
#include <array>

namespace gtr {

namespace {
constexpr int kCounters = 95;

QString settingText(const QString &key, const QString &fallback)
{
    const QVariant v = siteSetting(key, fallback);
    // An INI value with commas comes back as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}
} // namespace

ScramblerTables ScramblerTables::defaults()
{
    // Blank, comma and double quote stand for themselves, so that a scrambled value never
    // gains a separator that the item-wise reading of the configuration file would split on.
    return {
        QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~~"),
        QStringLiteral(" *\"DRi-FNc/m,#^2X>a0|8LQZ$.xey):\\TJ4;`3HMbP1vY(rO%&EKAWp_SUh!6n9k@Vj}I{f+?z<o'~qug5Cl7Gd]t[=Bsww"),
        QStringLiteral(" |\"uk{!ETxo%,zL}F4'An-ZV]?~6va(&.H2KY`ciC3#N$s1\\0Gljq[/U98;7S*RQd@rO)ypw5^=+eMhJ>fXPbtBgDW<Im:__"),
    };
}

ScramblerTables ScramblerTables::fromSettings()
{
    const ScramblerTables d = defaults();
    ScramblerTables t{settingText(QStringLiteral("Scrambler/A"), d.a), settingText(QStringLiteral("Scrambler/S1"), d.s1),
                      settingText(QStringLiteral("Scrambler/S2"), d.s2)};
    return t.isValid() ? t : d;
}

bool ScramblerTables::isValid() const
{
    if (a.size() != 96 || s1.size() != 96 || s2.size() != 96)
        return false;
    QSet<QChar> printable;
    for (QChar c : a) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
        printable.insert(c);
    }
    if (printable.size() != 95)
        return false;
    for (int p = 0; p < 96; ++p) {
        if (a.indexOf(a[p]) != p)
            continue;
        if (s1.indexOf(s1[p]) != p || s2.indexOf(s2[p]) != p)
            return false;
    }
    return true;
}

QString ScrambleText(const QString &text, int length, int mode, const ScramblerTables &tables)
{
    bool toggle = true;
    std::array<int, kCounters> counters{};
    int k = -1; // 0-based counter index; unset until a character of A is seen
    QString out;

    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;

    for (int i = 0; i < std::max(n, 1); ++i) {
        const bool pastEnd = i >= n;
        const QChar c = pastEnd ? QChar() : text[i];
        const int inA = pastEnd ? 0 : tables.a.indexOf(c);
        QString produced;
        if (inA >= 0) {
            if (mode == 1) {
                produced = toggle ? tables.s1.mid(inA, 1) : tables.s2.mid(inA, 1);
                k = inA;
            } else {
                const QString &s = toggle ? tables.s1 : tables.s2;
                const int q = pastEnd ? 0 : s.indexOf(c);
                produced = tables.a.mid(std::max(q, 0), 1);
                k = tables.a.indexOf(produced.isEmpty() ? QChar(QLatin1Char(' ')) : produced[0]);
            }
            // Position 96 of A is a repeat and never found first, so k stays within the 95 counters.
            if (k >= 0 && k < kCounters)
                ++counters[k];
        } else {
            produced = QString(c);
        }
        out += produced;
        // A first character outside A leaves k unset: no counter to look at yet.
        if (k >= 0 && k < kCounters && counters[k] == 2) {
            toggle = !toggle;
            counters[k] = 0;
        }
    }
    return (out + QString(std::max(length, 0), QLatin1Char(' '))).left(std::max(length, 0));
}

QString ScrambleText(const QString &text, int length, int mode)
{
    static const ScramblerTables tables = ScramblerTables::fromSettings();
    return ScrambleText(text, length, mode, tables);
}

} // namespace gtr
