// The recording adapters of the headless driver.
#include "sim/recorder.h"

namespace orbillo::sim {

// Stands in for the window, sound, clock, random source, dialogs and storage of a game. Calls
// append short texts to a shared log in the order they come, while the view also keeps its present
// state, so a trace can show both the outcome and the way to it. Random numbers and name replies
// come from queues that must be filled beforehand.
void RecordingBoardView::SetSquareSprite(int i, int k) {
    squares[i] = k;
    log_.push_back("set " + std::to_string(i) + " " + std::to_string(k));
}

void RecordingBoardView::ClearSquare(int i) {
    squares[i] = -1;
    log_.push_back("clear " + std::to_string(i));
}

void RecordingBoardView::SetNextSprite(int n, int k) {
    next[n] = k;
    log_.push_back("next " + std::to_string(n) + " " + std::to_string(k));
}

void RecordingBoardView::ClearNext(int n) {
    next[n] = -1;
    log_.push_back("nonext " + std::to_string(n));
}

void RecordingBoardView::SetJumpEnabled(bool on) {
    jump = on;
    log_.push_back(on ? "jump on" : "jump off");
}

void RecordingSound::PlayEffect(const std::string& file) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept, so x/J.wav and J.wav both
    // log J.
    std::string name = file.substr(file.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    log_.push_back("play " + name);
}

void VirtualClock::Pause(int ms) {
    log_.push_back("pause " + std::to_string(ms));
    now_ += ms;
}

void VirtualClock::WaitUntil(double deadlineMs) {
    // A deadline already past waits 0 instead of turning time back. The log drops the fraction but
    // now_ keeps it: a wait of 12.7 is logged as 12.
    const double wait = deadlineMs > now_ ? deadlineMs - now_ : 0;
    log_.push_back("wait " + std::to_string(static_cast<long long>(wait)));
    now_ += wait;
}

float ScriptedRandom::NextUniform() {
    if (queue_.empty()) {
        ++overdrawn_;
        if (onOverdraw_) onOverdraw_();
        return kOverdrawAnswer;
    }
    const float u = queue_.front();
    queue_.pop_front();
    return u;
}

NameReply ScriptedWindows::AskName() {
    log_.push_back("dialog");
    if (replies_.empty()) throw SimError("no reply for the name dialog");
    NameReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

WinnersRead RecordingStorage::Load(const std::string& path) { return file_.Load(path); }

WinnersSave RecordingStorage::Save(const std::string& path, const WinnersList& list,
                                   std::int32_t offset, FoundAtStart found) {
    log_.push_back("save");
    return file_.Save(path, list, offset, found);
}

}  // namespace orbillo::sim
