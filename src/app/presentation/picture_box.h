// A box that shows one picture: an optional sunken 3D frame, the face grey and the picture
// copied unscaled into the top left of its inside, and over them the keyboard's focus mark
// when it stands here; a left click on it emits clicked().
#pragma once

#include <QPixmap>
#include <QWidget>

namespace orbillo {

class PictureBox : public QWidget {
    Q_OBJECT

public:
    enum class Border { None, Sunken3D };

    explicit PictureBox(Border border, QWidget* parent = nullptr);

    // The picture and a number that names it (a sprite index); a negative id is not allowed.
    void setPicture(const QPixmap& picture, int id = 0);
    void clearPicture();
    bool hasPicture() const { return id_ >= 0; }
    // The id given with the picture shown, or -1 when the box shows nothing.
    int pictureId() const { return id_; }
    const QPixmap& picture() const { return picture_; }

    // Where the inside begins: a child placed at (x, y) inside the box goes here plus (x, y),
    // so that no child covers the frame.
    QPoint clientOrigin() const;

    // The mark of the square the keys act on, drawn over the picture.
    void setFocusMark(bool shown);
    bool focusMark() const { return focusMark_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Border border_;
    QPixmap picture_;
    int id_ = -1;
    bool pressed_ = false;
    bool focusMark_ = false;
};

}  // namespace orbillo
