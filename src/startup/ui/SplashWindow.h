#pragma once

#include <QWidget>

namespace gtr {

// The start-up picture shown while the login window loads.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace gtr
