// The controls of the name dialog, its keys and its two pictures.
#include "app/winners/name_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/elliptic_region.h"
#include "app/shell/window_look.h"
#include "app/winners/pressable_image.h"

namespace orbillo {
namespace {

constexpr float kWidth = 4680;
constexpr float kHeight = 2865;

}  // namespace

NameDialog::NameDialog(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Dialog"));
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    SetBackColor(*this, kNavy);
    const qreal ratio = devicePixelRatioF();

    auto* enterName = new QLabel(QStringLiteral("Enter your name, please!"), this);
    enterName->setObjectName(QStringLiteral("EnterName"));
    enterName->setGeometry(TwipsRect(600, 1200, 3615, 375));
    enterName->setFont(GameFont(kSansSerif, 13.5, true));
    SetForeColor(*enterName, kCaptionRed);
    // The dialog has no title to read; a screen reader names it by its question.
    setAccessibleName(enterName->text());

    userName_ = new QLineEdit(this);
    userName_->setObjectName(QStringLiteral("UserName"));
    userName_->setGeometry(TwipsRect(600, 1560, 3495, 420));
    userName_->setFont(GameFont(kSansSerif, 13.5, true));
    QPalette box = userName_->palette();
    box.setColor(QPalette::Base, ToQColor(0x0000FFFF));
    box.setColor(QPalette::Text, ToQColor(0x000000C0));
    userName_->setPalette(box);
    // The question labels the box for a screen reader; it has no mnemonic, so no key changes.
    enterName->setBuddy(userName_);

    imgOk_ = new PressableImage(LoadPicture(QStringLiteral("ok"), ratio), this);
    imgOk_->setObjectName(QStringLiteral("imgOK"));
    imgOk_->setGeometry(TwipsRect(1080, 480, 1065, 465));
    imgOk_->setToolTip(QStringLiteral("Go ahead!"));
    imgOk_->setAccessibleName(QStringLiteral("OK"));

    imgCancel_ = new PressableImage(LoadPicture(QStringLiteral("cancel"), ratio), this);
    imgCancel_->setObjectName(QStringLiteral("imgCancel"));
    imgCancel_->setGeometry(TwipsRect(2520, 240, 1065, 465));
    imgCancel_->setToolTip(QStringLiteral("Back out..."));
    imgCancel_->setAccessibleName(QStringLiteral("Cancel"));

    // Enter in the name box is OK; Escape anywhere is QDialog's own reject, which is Cancel,
    // and so is every other way of closing the window.
    connect(userName_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(imgOk_, &PressableImage::clicked, this, &QDialog::accept);
    connect(imgCancel_, &PressableImage::clicked, this, &QDialog::reject);

    SetEllipticRegion(*this);
    userName_->setFocus();
}

NameReply NameDialog::ask() {
    if (QWidget* owner = parentWidget()) {
        move(CentredOn(owner->window()->frameGeometry(), frameGeometry().size()));
    }
    if (exec() != QDialog::Accepted) return {};
    return {true, userName_->text().toStdString()};
}

}  // namespace orbillo
