// Answers the modal windows that the game opens in the middle of a test, one scripted answer
// each, in order, so that the test goes on past them as a player would; once those are used
// up, a window with a standing answer for its name gets that; any other modal window is
// closed and noted, so that no test ever waits for a click.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace orbillo::test {

class ModalAnswerer final : public QObject {
public:
    using Answer = std::function<void(QDialog&)>;

    ModalAnswerer() { qApp->installEventFilter(this); }
    ~ModalAnswerer() override { qApp->removeEventFilter(this); }

    void Expect(Answer answer) { answers_.push_back(std::move(answer)); }
    void Always(const QString& window, Answer answer) { standing_[window] = std::move(answer); }
    int Pending() const { return static_cast<int>(answers_.size()); }

    // The object names of the modal windows shown so far, in order.
    QStringList shown;
    // Those that came when no answer was left.
    QStringList unanswered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isModal()) return false;
        shown << dialog->objectName();
        // Answered from inside the window's own event loop, once it runs.
        QTimer::singleShot(0, this, [this, target = QPointer<QDialog>(dialog)] {
            if (!target || !target->isVisible()) return;
            if (answers_.empty()) {
                const auto standing = standing_.find(target->objectName());
                if (standing != standing_.end()) {
                    standing->second(*target);
                    return;
                }
                unanswered << target->objectName();
                target->reject();
                return;
            }
            Answer answer = std::move(answers_.front());
            answers_.pop_front();
            answer(*target);
        });
        return false;
    }

private:
    std::deque<Answer> answers_;
    std::map<QString, Answer> standing_;
};

}  // namespace orbillo::test
