#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/BatchQueue.h"

namespace {

using engine::BatchKey;
using engine::BatchQueue;
using engine::Quad;
using engine::Vertex;

// A quad over the rectangle, carrying its submission number in its texture coordinate so that
// the drawn order can be read back.
Quad quadAt(float left, float bottom, float right, float top, int number) {
    const auto u = static_cast<float>(number);
    Quad q;
    q.bl = {left, bottom, 255, 255, 255, 255, u, 0};
    q.br = {right, bottom, 255, 255, 255, 255, u, 0};
    q.tl = {left, top, 255, 255, 255, 255, u, 0};
    q.tr = {right, top, 255, 255, 255, 255, u, 0};
    return q;
}

struct Drawn {
    unsigned texture;          // the group's texture
    std::vector<int> numbers;  // its quads' submission numbers, in drawing order
};

std::vector<Drawn> drain(BatchQueue& queue) {
    std::vector<Drawn> calls;
    queue.drain([&](const BatchKey& key, std::span<const Vertex> vertices) {
        Drawn call{key.texture, {}};
        for (std::size_t i = 0; i < vertices.size(); i += 4)
            call.numbers.push_back(static_cast<int>(vertices[i].u));
        calls.push_back(call);
    });
    return calls;
}

struct Submitted {
    unsigned texture;
    float left, bottom, right, top;
};

void submit(BatchQueue& queue, const std::vector<Submitted>& quads) {
    for (int i = 0; i < static_cast<int>(quads.size()); ++i) {
        const Submitted& s = quads[i];
        const Quad q = quadAt(s.left, s.bottom, s.right, s.top, i);
        queue.add(BatchKey{s.texture}, std::span<const Quad>(&q, 1));
    }
}

// The board's screen in miniature: a full-screen background, a bar with a label on it, a card
// below the bar, and sheet sprites both on the bar and on the card. One call per texture.
TEST(BatchQueue, SpritesOfOneSheetAroundOtherTexturesGoInOneCall) {
    BatchQueue queue;
    submit(queue, {
                      {1, 0, 0, 100, 200},    // 0 background
                      {2, 0, 180, 100, 200},  // 1 the bar (sheet)
                      {3, 40, 185, 60, 195},  // 2 a label on the bar
                      {2, 5, 185, 15, 195},   // 3 an icon on the bar (sheet)
                      {4, 10, 20, 90, 160},   // 4 the card
                      {2, 20, 30, 30, 40},    // 5 board sprites on the card (sheet)
                      {2, 50, 60, 70, 80},    // 6
                  });
    const std::vector<Drawn> calls = drain(queue);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].texture, 1u);
    EXPECT_EQ(calls[1].texture, 4u);  // the card goes before the sheet it lies under
    EXPECT_EQ(calls[2].texture, 2u);
    EXPECT_EQ(calls[2].numbers, (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(calls[3].texture, 3u);  // the label stays above the bar
    EXPECT_TRUE(queue.empty());
}

// Quads that share pixels keep their order whatever it costs, touching edges included.
TEST(BatchQueue, OverlappingQuadsOfOtherTexturesKeepTheirOrder) {
    BatchQueue queue;
    submit(queue, {
                      {1, 0, 0, 10, 10},
                      {2, 5, 5, 15, 15},
                      {1, 15, 0, 25, 10},  // touches quad 1's right edge
                  });
    const std::vector<Drawn> calls = drain(queue);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].numbers, std::vector<int>{0});
    EXPECT_EQ(calls[1].numbers, std::vector<int>{1});
    EXPECT_EQ(calls[2].numbers, std::vector<int>{2});
}

// Random scenes: every quad is drawn once, and any two quads that overlap are drawn in the
// order they were submitted; merging never costs more calls than submitted runs.
TEST(BatchQueue, RandomScenesDrawEveryQuadOnceAndOverlapsInOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 100.0f);
    std::uniform_real_distribution<float> extent(1.0f, 30.0f);
    std::uniform_int_distribution<unsigned> texture(1, 4);
    for (int scene = 0; scene < 200; ++scene) {
        BatchQueue queue;
        std::vector<Submitted> quads;
        int runs = 0;
        for (int i = 0; i < 40; ++i) {
            const float x = place(random), y = place(random);
            quads.push_back({texture(random), x, y, x + extent(random), y + extent(random)});
            if (i == 0 || quads[i].texture != quads[i - 1].texture) ++runs;
        }
        if (runs > static_cast<int>(BatchQueue::kMaxRuns)) continue;
        submit(queue, quads);
        const std::vector<Drawn> calls = drain(queue);
        EXPECT_LE(static_cast<int>(calls.size()), runs);
        std::vector<int> position(quads.size(), -1);
        int at = 0;
        for (const Drawn& call : calls) {
            for (int number : call.numbers) {
                ASSERT_EQ(position[number], -1) << "drawn twice";
                EXPECT_EQ(quads[number].texture, call.texture);
                position[number] = at++;
            }
        }
        ASSERT_EQ(at, static_cast<int>(quads.size()));
        for (std::size_t a = 0; a < quads.size(); ++a) {
            for (std::size_t b = a + 1; b < quads.size(); ++b) {
                const Submitted& p = quads[a];
                const Submitted& q = quads[b];
                const bool overlap = p.left <= q.right && q.left <= p.right && p.bottom <= q.top &&
                                     q.bottom <= p.top;
                if (overlap) {
                    EXPECT_LT(position[a], position[b])
                        << "scene " << scene << ": " << a << ", " << b;
                }
            }
        }
    }
}

}  // namespace
