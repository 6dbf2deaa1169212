/*
 * Checks the re-layout that fits a designed screen to the display size. ResolutionFactorsFor turns
 * a display size into horizontal, vertical and font factors measured against a 1024x796 reference.
 * AdjustFormToResolution applies those factors: it grows the window by x and y and the type by the
 * font factor, and leaves each control's geometry to its layout. SetLayoutScreenSize sets the
 * display size a screen uses when it lays itself out on activation, and every case clears it
 * before and after it runs.
 */
#include "shell/ui/Relayout.h"
#include "shell/ui/Screen.h"
#include "common/SessionContext.h"
#include "data/Session.h"
#include "TestMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace gtr;

namespace {

// A designed screen: a text box, a combo, a line, a progress bar and a group box holding a
// check box, all at absolute positions, with 8-point type.
struct DesignedScreen {
    // Members are built in declaration order: the session takes the context's address and the
    // screen takes the session, so this order must stay.
    SessionContext context;
    Session session{nullptr, &context};
    Screen screen{session, QStringLiteral("frmDesenho")};
    QLineEdit *txt;
    QComboBox *cbo;
    QFrame *line;
    QProgressBar *progress;
    QGroupBox *frame;
    QLineEdit *inFrame;

    // Every control is a child of the screen or of the group box, so the screen owns and deletes
    // them and the raw pointers stay valid for the struct's life.
    DesignedScreen()
    {
        QFont font = screen.font();
        font.setPointSizeF(8.0);
        screen.setFont(font);
        screen.resize(500, 400);
        txt = new QLineEdit(&screen);
        txt->setGeometry(100, 200, 300, 50);
        cbo = new QComboBox(&screen);
        cbo->setGeometry(100, 260, 200, 22);
        line = new QFrame(&screen);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, 300, 400, 4);
        progress = new QProgressBar(&screen);
        progress->setGeometry(10, 320, 200, 20);
        frame = new QGroupBox(QStringLiteral("Conta Corrente"), &screen);
        frame->setGeometry(40, 20, 400, 100);
        inFrame = new QLineEdit(frame);
        inFrame->setGeometry(20, 50, 100, 25);
    }
};

} // namespace

class TestRelayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty size before and after each case keeps a size set by one case from reaching the
    // next.
    void init() { SetLayoutScreenSize(QSize()); }
    void cleanup() { SetLayoutScreenSize(QSize()); }
    void factors_data();
    void factors();
    void adjust_data();
    void adjust();
    void layoutPlacesItsChildren();
    void childWindowFollowsScreen();
    void screenLaysItselfOutUntilDone();
};

// Every row follows one rule: x is width / 1024 rounded to four decimals, y is height / 796
// rounded to two, and font is the mean of x and y. For 800x600: 0.78125 gives 0.7813, 0.7537 gives
// 0.75, and the font factor is (0.7813 + 0.75) / 2 = 0.76565.
void TestRelayout::factors_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("fx");
    QTest::addColumn<double>("fy");
    QTest::addColumn<double>("font");
    QTest::newRow("1024x768") << QSize(1024, 768) << 1.0 << 0.96 << 0.98;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << 1.25 << 1.29 << 1.27;
    QTest::newRow("reference") << QSize(1024, 796) << 1.0 << 1.0 << 1.0;
    // 1366 / 1024 = 1.333984375 keeps four decimals; 900 / 796 = 1.1306... keeps two.
    QTest::newRow("1366x900") << QSize(1366, 900) << 1.334 << 1.13 << 1.232;
    QTest::newRow("800x600") << QSize(800, 600) << 0.7813 << 0.75 << 0.76565;
}

void TestRelayout::factors()
{
    QFETCH(QSize, size);
    QFETCH(double, fx);
    QFETCH(double, fy);
    QFETCH(double, font);
    const ResolutionFactors f = ResolutionFactorsFor(size);
    QCOMPARE(f.x, fx);
    QCOMPARE(f.y, fy);
    QCOMPARE(f.font, font);
}

// The window grows by the x and y factors: at 1280x1024, 500 × 1.25 = 625 and 400 × 1.29 = 516; at
// 1024x768, 400 × 0.96 = 384. At the reference size nothing changes and the call reports false,
// while with "N" it reports true yet leaves size and type as designed.
void TestRelayout::adjust_data()
{
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<QString>("resAjustada");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<double>("pointSize");

    QTest::newRow("1024x768") << QSize(1024, 768) << "S" << true << QSize(500, 384) << 8.0 * 0.98;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << "S" << true << QSize(625, 516) << 8.0 * 1.27;
    QTest::newRow("reference size") << QSize(1024, 796) << "S" << false << QSize(500, 400) << 8.0;
    QTest::newRow("N at 1280x1024") << QSize(1280, 1024) << "N" << true << QSize(500, 400) << 8.0;
    QTest::newRow("N at 1024x768") << QSize(1024, 768) << "N" << true << QSize(500, 400) << 8.0;
}

void TestRelayout::adjust()
{
    QFETCH(QSize, screenSize);
    QFETCH(QString, resAjustada);
    QFETCH(bool, done);
    QFETCH(QSize, windowSize);
    QFETCH(double, pointSize);
    DesignedScreen d;
    // The geometry of each control is recorded first, so the end of the case can check that none
    // moved or resized.
    const QList<QWidget *> controls{d.txt, d.cbo, d.line, d.progress, d.frame, d.inFrame};
    QList<QRect> before;
    for (QWidget *w : controls)
        before << w->geometry();

    // The user's choice as a screen hands it from its session.
    QCOMPARE(AdjustFormToResolution(&d.screen, screenSize, resAjustada != QLatin1String("N")), done);
    QCOMPARE(d.screen.size(), windowSize);
    QCOMPARE(d.txt->font().pointSizeF(), pointSize);
    QCOMPARE(d.inFrame->font().pointSizeF(), pointSize);
    QCOMPARE(d.frame->font().pointSizeF(), pointSize);
    QCOMPARE(d.cbo->font().pointSizeF(), pointSize);
    // Lines and progress bars keep their type size; a grown container font does not reach them.
    QCOMPARE(d.line->font().pointSizeF(), 8.0);
    QCOMPARE(d.progress->font().pointSizeF(), 8.0);
    // Placing controls is the layouts' work: the re-layout moves and sizes none.
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->geometry(), before.at(i));
}

// Controls inside a layout keep the layout's placement and only get the larger type; the
// screen grows to what the larger type needs.
void TestRelayout::layoutPlacesItsChildren()
{
    SessionContext context;
    Session session(nullptr, &context);
    Screen screen(session, QStringLiteral("frmLayout"));
    QFont font = screen.font();
    font.setPointSizeF(10.0);
    screen.setFont(font);
    // Twelve stacked line edits make the screen's minimum height depend on the type size, which
    // the height check after the adjustment relies on.
    auto *layout = new QVBoxLayout(&screen);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 12; ++i) {
        fields << new QLineEdit(&screen);
        layout->addWidget(fields.last());
    }
    layout->activate();
    // The screen starts at exactly what its layout needs at 10 points.
    const QSize designed = screen.minimumSizeHint();
    screen.resize(designed);

    QVERIFY(AdjustFormToResolution(&screen, QSize(1280, 1024)));
    QCOMPARE(fields.first()->font().pointSizeF(), 10.0 * 1.27);
    QVERIFY(screen.width() >= qRound(designed.width() * 1.25));
    // Never shorter than the larger type needs.
    QVERIFY2(screen.height() >= screen.minimumSizeHint().height(),
             qPrintable(QStringLiteral("%1 < %2").arg(screen.height()).arg(screen.minimumSizeHint().height())));
    // Activating the layout again applies the new size to the fields before their geometry is
    // checked against the screen.
    layout->activate();
    for (QLineEdit *field : fields)
        QVERIFY(screen.rect().contains(field->geometry()));
}

void TestRelayout::childWindowFollowsScreen()
{
    QMdiArea area;
    area.resize(1200, 1000);
    SessionContext context;
    Session session(nullptr, &context);
    auto *screen = new Screen(session, QStringLiteral("frmFilha"));
    QMdiSubWindow *sub = area.addSubWindow(screen);
    area.show();
    sub->show();
    const QSize before = screen->size();
    // The child window is larger than the screen it holds by the size of its frame and title.
    const QSize frame = sub->size() - before;

    QVERIFY(AdjustFormToResolution(screen, QSize(1280, 1024)));
    // At 1280x1024 the factors are 1.25 and 1.29, so the screen grows by each, and the child
    // window must grow by the same amount and keep its frame.
    const QSize expected(qRound(before.width() * 1.25), qRound(before.height() * 1.29));
    QCOMPARE(screen->size(), expected);
    QCOMPARE(sub->size(), expected + frame);
}

void TestRelayout::screenLaysItselfOutUntilDone()
{
    // At the reference size the adjustment on activation reports false, so the screen stays not
    // laid out and tries again later.
    SetLayoutScreenSize(QSize(1024, 796));
    DesignedScreen d;
    d.screen.show();
    d.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.screen));
    QVERIFY(!d.screen.isLaidOut()); // reference size: asked again on the next activation
    QCOMPARE(d.txt->font().pointSizeF(), 8.0);

    SetLayoutScreenSize(QSize(1280, 1024));
    // A second top-level window lets the screen lose activation and regain it.
    auto *other = new QWidget;
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    d.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.screen));
    QVERIFY(d.screen.isLaidOut());
    QCOMPARE(d.txt->font().pointSizeF(), 8.0 * 1.27);
    const QSize scaled = d.screen.size();

    // Done once: later activations leave the screen alone.
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    d.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.screen));
    QCOMPARE(d.txt->font().pointSizeF(), 8.0 * 1.27);
    QCOMPARE(d.screen.size(), scaled);
    delete other;
}

GTR_TEST_MAIN(TestRelayout)
#include "tst_relayout.moc"
