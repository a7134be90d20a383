/*
 * Packs 16-bit mono samples into fixed-size ADPCM blocks and unpacks them again. Encoding pads the
 * input to whole blocks, and for each block tries combinations of predictor and starting step,
 * first with a cheap greedy pass and then with a beam search on the best few. Both passes and the
 * decoder run the same Channel arithmetic, so the errors measured while encoding are those the
 * decoder reproduces. Each block carries its own starting state, and nothing passes from one block
 * to the next.
 */
#include "ms_adpcm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbillo::sound_gen {
namespace {

// Step multipliers in 256ths, indexed by the raw nibble, so entries 8 to 15 belong to -8 to -1.
// Small nibbles shrink the step to about 0.9 of its size, while nibble 8 (-8) triples it.
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};

// Starting step sizes tried for each block; the header stores the winner.
constexpr std::array<int, 25> kStartDeltas = {16,   20,   24,   32,   40,   48,   64,  80,  96,
                                              128,  160,  192,  256,  320,  384,  512, 640, 768,
                                              1024, 1280, 1536, 2048, 2560, 3072, 4096};

// Predictor state after the latest sample. Encoder and decoder must update it identically, or
// their outputs drift apart for the rest of the block.
struct Channel {
    int coef1 = 0;
    int coef2 = 0;
    int delta = 16;
    int sample1 = 0;  // most recent output
    int sample2 = 0;

    // Coefficients are in 256ths. With 512 and -256 this extends a straight line: samples 90 then
    // 100 predict (51200 - 23040) >> 8 = 110.
    int Predict() const { return (sample1 * coef1 + sample2 * coef2) >> 8; }

    // Applies one nibble exactly as a decoder does and returns the new sample.
    int Apply(int nibble) {
        const int signed_nibble = nibble >= 8 ? nibble - 16 : nibble;
        // Uses the step size from before this nibble; delta may change only afterwards. With a
        // prediction of 110 and a delta of 16, nibble 2 gives 142.
        const int value = std::clamp(Predict() + signed_nibble * delta, -32768, 32767);
        sample2 = sample1;
        sample1 = value;
        // The floor keeps the step from shrinking away: 230 * 16 >> 8 would be 14, and becomes 16.
        delta = std::max(16, (kAdaptation[nibble] * delta) >> 8);
        return value;
    }

    // Picks the nibble whose output lands nearest the target, without changing the state. For
    // target 150, prediction 110 and delta 16, 2.5 steps round to 3. The mask stores negatives in
    // two's complement, so -3 becomes 13.
    int ChooseNibble(int target) const {
        const double steps = static_cast<double>(target - Predict()) / delta;
        const long rounded = std::clamp(std::lround(steps), -8L, 7L);
        return static_cast<int>(rounded) & 0x0F;
    }
};

// Needs at least two samples in the block. The first two are stored raw in the block header, so
// coding starts at the third.
Channel StartChannel(int predictor, int delta, std::span<const std::int16_t> block) {
    Channel ch;
    ch.coef1 = kMsAdpcmCoef1[predictor];
    ch.coef2 = kMsAdpcmCoef2[predictor];
    ch.delta = delta;
    ch.sample2 = block[0];
    ch.sample1 = block[1];
    return ch;
}

// Beam search over nibble sequences: keeps the kBeamWidth paths with the least squared error
// so far. Plain nearest-step rounding can leave the step size badly placed for what follows;
// carrying a few alternatives recovers most of that.
constexpr std::size_t kBeamWidth = 16;

// One partial nibble sequence. It owns a copy of the channel, since different nibbles lead to
// different samples and step sizes.
struct Path {
    Channel channel;
    double error = 0.0;
    std::size_t parent = 0;  // index into the previous step's paths
    int nibble = 0;
};

// Returns the error of the best path and, if `nibbles` is given, that path's nibbles.
double SearchBlock(int predictor, int delta, std::span<const std::int16_t> block,
                   std::vector<int>* nibbles) {
    std::vector<std::vector<Path>> steps;
    // The root holds no nibble, so steps[k] covers block[k + 1] and nibble k - 1.
    steps.push_back({Path{StartChannel(predictor, delta, block)}});
    for (std::size_t i = 2; i < block.size(); ++i) {
        // This reference stays valid because steps grows only at the end of the iteration.
        const std::vector<Path>& previous = steps.back();
        std::vector<Path> next;
        next.reserve(previous.size() * 3);
        for (std::size_t p = 0; p < previous.size(); ++p) {
            const int nearest = previous[p].channel.ChooseNibble(block[i]);
            const int nearest_signed = nearest >= 8 ? nearest - 16 : nearest;
            // Also tries both neighbours of the nearest step, since a slightly worse sample now
            // can leave a better step size for later. At the ends of the range one is dropped: 7
            // yields only 7 and 6. Sixteen paths thus give at most 48 candidates.
            for (int offset : {0, -1, 1}) {
                const int candidate = nearest_signed + offset;
                if (candidate < -8 || candidate > 7) continue;
                Path path{previous[p].channel, previous[p].error, p, candidate & 0x0F};
                const double diff = block[i] - path.channel.Apply(path.nibble);
                path.error += diff * diff;
                next.push_back(path);
            }
        }
        const std::size_t keep = std::min(kBeamWidth, next.size());
        // Leaves the kept paths in order of error, so index 0 is the best. Ties go to the lower
        // parent index.
        std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep),
                          next.end(), [](const Path& a, const Path& b) {
                              return a.error != b.error ? a.error < b.error : a.parent < b.parent;
                          });
        next.resize(keep);
        steps.push_back(std::move(next));
    }

    if (nibbles != nullptr) {
        // Follows parent links back from the best final path, filling the nibbles from last to
        // first.
        nibbles->assign(block.size() - 2, 0);
        std::size_t index = 0;
        for (std::size_t step = steps.size() - 1; step > 0; --step) {
            (*nibbles)[step - 1] = steps[step][index].nibble;
            index = steps[step][index].parent;
        }
    }
    return steps.back().front().error;
}

// Error of plain nearest-step rounding: a cheap way to rank predictor and step choices.
double GreedyError(int predictor, int delta, std::span<const std::int16_t> block) {
    Channel ch = StartChannel(predictor, delta, block);
    double error = 0.0;
    for (std::size_t i = 2; i < block.size(); ++i) {
        const double diff = block[i] - ch.Apply(ch.ChooseNibble(block[i]));
        error += diff * diff;
    }
    return error;
}

void EncodeBlock(std::span<const std::int16_t> block, Bytes& out) {
    struct Start {
        double greedy_error;
        int predictor;
        int delta;
    };
    std::vector<Start> starts;
    // Seven predictors by 25 step sizes make 175 starts to rank.
    for (int predictor = 0; predictor < 7; ++predictor) {
        for (int delta : kStartDeltas) {
            starts.push_back({GreedyError(predictor, delta, block), predictor, delta});
        }
    }
    // Stable, so ties keep predictor/step order and the output stays reproducible.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return a.greedy_error < b.greedy_error;
    });

    // Only the most promising starts get the expensive search.
    constexpr std::size_t kSearchedStarts = 8;
    Start best = starts.front();
    double best_error = std::numeric_limits<double>::infinity();
    std::vector<int> best_nibbles;
    std::vector<int> nibbles;
    for (std::size_t i = 0; i < std::min(kSearchedStarts, starts.size()); ++i) {
        const double error = SearchBlock(starts[i].predictor, starts[i].delta, block, &nibbles);
        // Strictly less, so on a tie the start ranked earlier wins.
        if (error < best_error) {
            best_error = error;
            best = starts[i];
            best_nibbles = nibbles;
        }
    }

    // These four writes form the 7-byte block header, in the order DecodeMsAdpcm reads it.
    out.push_back(static_cast<std::uint8_t>(best.predictor));
    PutLe16(out, static_cast<std::uint16_t>(best.delta));
    PutLe16(out, static_cast<std::uint16_t>(block[1]));  // iSamp1: the later of the two
    PutLe16(out, static_cast<std::uint16_t>(block[0]));  // iSamp2: the very first sample
    // The earlier sample goes in the high nibble. Reading i + 1 is within bounds because samples
    // per block is even, so the nibble count is too.
    for (std::size_t i = 0; i < best_nibbles.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>((best_nibbles[i] << 4) | best_nibbles[i + 1]));
    }
}

}  // namespace

MsAdpcmStream EncodeMsAdpcm(std::span<const std::int16_t> pcm, std::uint16_t block_align) {
    MsAdpcmStream stream;
    stream.block_align = block_align;
    stream.samples_per_block = MsAdpcmSamplesPerBlock(block_align);
    stream.sample_count = static_cast<std::uint32_t>(pcm.size());

    const std::size_t per_block = stream.samples_per_block;
    // Rounds up: 6284 samples at 500 per block need 13 blocks, with 216 zeros as padding. Empty
    // input gives no blocks.
    const std::size_t block_count = (pcm.size() + per_block - 1) / per_block;
    std::vector<std::int16_t> padded(block_count * per_block, 0);
    std::copy(pcm.begin(), pcm.end(), padded.begin());

    for (std::size_t b = 0; b < block_count; ++b) {
        EncodeBlock(std::span(padded).subspan(b * per_block, per_block), stream.blocks);
    }
    return stream;
}

std::vector<std::int16_t> DecodeMsAdpcm(const MsAdpcmStream& stream) {
    std::vector<std::int16_t> pcm;
    // A trailing partial block is ignored.
    for (std::size_t at = 0; at + stream.block_align <= stream.blocks.size();
         at += stream.block_align) {
        const std::uint8_t* b = stream.blocks.data() + at;
        // The cast restores the sign, so bytes FF FF read as -1.
        auto le16 = [&](int i) { return static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)); };
        Channel ch;
        ch.coef1 = kMsAdpcmCoef1[b[0]];
        ch.coef2 = kMsAdpcmCoef2[b[0]];
        ch.delta = le16(1);
        ch.sample1 = le16(3);
        ch.sample2 = le16(5);
        // sample2 is the older of the two raw samples, so it is output first.
        pcm.push_back(static_cast<std::int16_t>(ch.sample2));
        pcm.push_back(static_cast<std::int16_t>(ch.sample1));
        for (int i = 7; i < stream.block_align; ++i) {
            pcm.push_back(static_cast<std::int16_t>(ch.Apply(b[i] >> 4)));
            pcm.push_back(static_cast<std::int16_t>(ch.Apply(b[i] & 0x0F)));
        }
    }
    // Cuts off the padding. Taking the minimum keeps resize from adding zeros when the blocks hold
    // fewer samples than sample_count.
    pcm.resize(std::min<std::size_t>(pcm.size(), stream.sample_count));
    return pcm;
}

}  // namespace orbillo::sound_gen
