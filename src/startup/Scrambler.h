#pragma once

#include <QString>

namespace gtr {

// The three tables of the value scrambler. A holds every printable ASCII character (one of
// them twice); S1 and S2 are the substitution alphabets used while the toggle is on and off.
// A site may replace them in its settings so that files of its other modules can be read.
struct ScramblerTables {
    QString a;
    QString s1;
    QString s2;

    static ScramblerTables defaults();
    // The site's tables ("Scrambler/A", "Scrambler/S1", "Scrambler/S2"), or the defaults when
    // absent or not invertible.
    static ScramblerTables fromSettings();
    // True when unscrambling inverts scrambling with these tables.
    bool isValid() const;
};

// mode 1 scrambles, 2 unscrambles; the result is cut or blank-padded to exactly length.
QString ScrambleText(const QString &text, int length, int mode, const ScramblerTables &tables);
QString ScrambleText(const QString &text, int length, int mode);

} // namespace gtr
