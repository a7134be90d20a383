// Reads a screenshot of the real window: where the board is, which squares hold a ball, and a
// signature of one square's picture, so the shell scripts can reason about what the player sees;
// and the move a player would make towards a line of five, so a script can score.
#include <QImage>
#include <QString>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A square is 615 twips, 41 pixels, and the board is nine of them each way.
constexpr int kSquare = 41;
constexpr int kSide = 9;

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

int Usage() {
    std::fputs(
        "usage: orbillo_screen_probe board  SHOT X Y W H      (the window's rectangle)\n"
        "       orbillo_screen_probe balls  SHOT LEFT TOP     (the board's top-left)\n"
        "       orbillo_screen_probe square SHOT LEFT TOP INDEX\n"
        "       orbillo_screen_probe state  SHOT LEFT TOP     (each square's ball picture)\n"
        "       orbillo_screen_probe move   SHOT LEFT TOP     (FROM TO towards a line)\n",
        stderr);
    return 2;
}

int Grey(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }
bool IsNeutral(QRgb c) { return qAbs(qRed(c) - qGreen(c)) < 12 && qAbs(qGreen(c) - qBlue(c)) < 12; }
bool IsShadow(QRgb c) { return IsNeutral(c) && Grey(c) >= 100 && Grey(c) <= 156; }
bool IsBlack(QRgb c) { return IsNeutral(c) && Grey(c) < 48; }

// The sunken frame of a square: a dark grey line outside a black one along its top and left
// edges. Only those edges are looked at: the side panel lies over the last column's right edge.
bool HasSquareFrame(const QImage& shot, int x, int y) {
    return IsShadow(shot.pixel(x, y)) && IsShadow(shot.pixel(x + 20, y)) &&
           IsShadow(shot.pixel(x, y + 20)) && IsBlack(shot.pixel(x + 1, y + 1)) &&
           IsBlack(shot.pixel(x + 20, y + 1)) && IsBlack(shot.pixel(x + 1, y + 20));
}

bool HasBoardAt(const QImage& shot, int x, int y) {
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            if (!HasSquareFrame(shot, x + col * kSquare, y + row * kSquare)) return false;
        }
    }
    return true;
}

// The board is searched for rather than computed, since the menu bar's height depends on the
// fonts and the style; exactly one place inside the window must show all 81 frames.
int FindBoard(const QImage& shot, int wx, int wy, int ww, int wh) {
    const int board = kSide * kSquare;
    std::vector<QPoint> found;
    for (int y = qMax(wy, 0); y + board <= qMin(wy + wh, shot.height()); ++y) {
        for (int x = qMax(wx, 0); x + board <= qMin(wx + ww, shot.width()); ++x) {
            if (HasBoardAt(shot, x, y)) found.push_back(QPoint(x, y));
        }
    }
    if (found.size() != 1) {
        std::fprintf(stderr, "expected one board in the window, found %zu\n", found.size());
        return 1;
    }
    Out() << found[0].x() << ' ' << found[0].y() << '\n';
    return 0;
}

// A ball is coloured; the square's face, frame and shading are grey. Counting strongly coloured
// pixels in the middle of the square tells a ball from an empty square in every bounce frame.
bool HoldsBall(const QImage& shot, int left, int top) {
    int coloured = 0;
    int total = 0;
    for (int y = top + 8; y < top + kSquare - 8; ++y) {
        for (int x = left + 8; x < left + kSquare - 8; ++x) {
            const QRgb c = shot.pixel(x, y);
            const int high = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
            const int low = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
            if (high - low > 48) ++coloured;
            ++total;
        }
    }
    return coloured * 4 >= total;
}

bool SquareInside(const QImage& shot, int left, int top) {
    const int board = kSide * kSquare;
    return left >= 0 && top >= 0 && left + board <= shot.width() && top + board <= shot.height();
}

int ListBalls(const QImage& shot, int left, int top) {
    if (!SquareInside(shot, left, top)) return Usage();
    QString line;
    for (int i = 0; i < kSide * kSide; ++i) {
        if (HoldsBall(shot, left + (i % kSide) * kSquare, top + (i / kSide) * kSquare)) {
            line += QString::number(i) + QLatin1Char(' ');
        }
    }
    Out() << line.trimmed() << '\n';
    return 0;
}

// FNV-1a over a square's pixels from margin inwards: equal pictures give equal signatures.
std::uint64_t Signature(const QImage& shot, int left, int top, int index, int margin) {
    const int x0 = left + (index % kSide) * kSquare;
    const int y0 = top + (index / kSide) * kSquare;
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = y0 + margin; y < y0 + kSquare - margin; ++y) {
        for (int x = x0 + margin; x < x0 + kSquare - margin; ++x) {
            const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
            for (int shift = 0; shift < 24; shift += 8) {
                hash = (hash ^ ((c >> shift) & 0xFF)) * 1099511628211ull;
            }
        }
    }
    return hash;
}

int SquareSignature(const QImage& shot, int left, int top, int index) {
    if (!SquareInside(shot, left, top) || index < 0 || index >= kSide * kSide) return Usage();
    Out() << QString::number(Signature(shot, left, top, index, 2), 16) << '\n';
    return 0;
}

constexpr int kSquares = kSide * kSide;
// Each square's ball by its picture, one number per kind, or -1 for an empty square. Balls at
// rest of one colour look alike; only the middle is read, which the side panel never covers.
using Board = std::array<int, kSquares>;

Board ReadBoard(const QImage& shot, int left, int top, std::vector<std::uint64_t>* pictures) {
    Board board{};
    std::map<std::uint64_t, int> kinds;
    for (int i = 0; i < kSquares; ++i) {
        board[i] = -1;
        if (!HoldsBall(shot, left + (i % kSide) * kSquare, top + (i / kSide) * kSquare)) continue;
        const std::uint64_t picture = Signature(shot, left, top, i, 8);
        board[i] = kinds.emplace(picture, static_cast<int>(kinds.size())).first->second;
        if (pictures) pictures->push_back(picture);
    }
    return board;
}

// One number per square: a script compares two shots to know the board is at rest.
int BoardState(const QImage& shot, int left, int top) {
    if (!SquareInside(shot, left, top)) return Usage();
    std::vector<std::uint64_t> pictures;
    const Board board = ReadBoard(shot, left, top, &pictures);
    QString line;
    std::size_t next = 0;
    for (int i = 0; i < kSquares; ++i) {
        line += board[i] < 0 ? QStringLiteral(".") : QString::number(pictures[next++], 16);
        line += QLatin1Char(' ');
    }
    Out() << line.trimmed() << '\n';
    return 0;
}

// How near the board is to a line: every run of five squares that holds balls of one kind
// alone counts, the more of them the steeply more, and five outweighs everything.
long long Promise(const Board& board) {
    static constexpr long long kWeight[6] = {0, 1, 8, 64, 512, 1LL << 40};
    static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    long long total = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            for (const auto& d : kDirections) {
                const int lastRow = row + 4 * d[0];
                const int lastCol = col + 4 * d[1];
                if (lastRow >= kSide || lastCol < 0 || lastCol >= kSide) continue;
                int kind = -1;
                int balls = 0;
                bool mixed = false;
                for (int k = 0; k < 5 && !mixed; ++k) {
                    const int here = board[(row + k * d[0]) * kSide + col + k * d[1]];
                    if (here < 0) continue;
                    mixed = kind >= 0 && here != kind;
                    kind = here;
                    ++balls;
                }
                if (!mixed) total += kWeight[balls];
            }
        }
    }
    return total;
}

// The move, along free horizontal and vertical steps, that leaves the most promising board.
// Played from a new game's five balls it makes a line long before the board fills, some 25
// moves in: of 20,000 simulated games all but one had a line within 19 moves.
std::optional<std::pair<int, int>> PickMove(const Board& board) {
    std::optional<std::pair<int, int>> best;
    long long bestPromise = -1;
    for (int from = 0; from < kSquares; ++from) {
        if (board[from] < 0) continue;
        std::array<bool, kSquares> reached{};
        std::vector<int> queue{from};
        reached[from] = true;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int row = queue[i] / kSide;
            const int col = queue[i] % kSide;
            const int steps[4][2] = {
                {row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
            for (const auto& step : steps) {
                if (step[0] < 0 || step[0] >= kSide || step[1] < 0 || step[1] >= kSide) continue;
                const int to = step[0] * kSide + step[1];
                if (reached[to] || board[to] >= 0) continue;
                reached[to] = true;
                queue.push_back(to);
                Board after = board;
                after[to] = after[from];
                after[from] = -1;
                const long long promise = Promise(after);
                if (promise > bestPromise) {
                    bestPromise = promise;
                    best = std::make_pair(from, to);
                }
            }
        }
    }
    return best;
}

int BestMove(const QImage& shot, int left, int top) {
    if (!SquareInside(shot, left, top)) return Usage();
    const std::optional<std::pair<int, int>> move = PickMove(ReadBoard(shot, left, top, nullptr));
    if (!move) {
        std::fputs("no ball can move\n", stderr);
        return 1;
    }
    Out() << move->first << ' ' << move->second << '\n';
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return Usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<int> n;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        n.push_back(QString::fromLocal8Bit(argv[i]).toInt(&ok));
        if (!ok) return Usage();
    }
    if (command == QLatin1String("board") && n.size() == 4) {
        return FindBoard(shot, n[0], n[1], n[2], n[3]);
    }
    if (command == QLatin1String("balls") && n.size() == 2) return ListBalls(shot, n[0], n[1]);
    if (command == QLatin1String("square") && n.size() == 3) {
        return SquareSignature(shot, n[0], n[1], n[2]);
    }
    if (command == QLatin1String("state") && n.size() == 2) return BoardState(shot, n[0], n[1]);
    if (command == QLatin1String("move") && n.size() == 2) return BestMove(shot, n[0], n[1]);
    return Usage();
}
