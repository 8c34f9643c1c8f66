#include "session/effectfilters.h"

#include "render/largepicture.h"

#include <QtGlobal>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace veve {

// Format_RGB32 keeps B, G, R, A in memory on little-endian machines: OpenCV's BGRA order.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixel channel order assumes little-endian");

namespace {

constexpr int NeutralSaturation = effectRow(Effect::Saturation).initial;

// Blocks of picture memory kept for reuse. Fresh memory for a 2910 x 2910 picture (34 MB)
// costs more in page faults than any effect (about 100 ms on the 2-core build machine), so
// blocks that no picture or step uses any more wait here for the next call.
class BlockPool {
public:
    static BlockPool& instance()
    {
        static BlockPool* const pool = new BlockPool; // never destroyed: pictures may outlive it
        return *pool;
    }

    uchar* take(size_t bytes)
    {
        {
            const std::lock_guard lock(mutex_);
            for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
                if (sizeOf(*it) == bytes) {
                    uchar* const block = *it;
                    freeBytes_ -= bytes;
                    free_.erase(std::next(it).base());
                    return block;
                }
            }
        }
        // The size sits in front of the pixels so that give() needs nothing but the pointer.
        auto* raw = static_cast<uchar*>(largeBlock(Header + roundUp(bytes)));
        if (!raw)
            throw std::bad_alloc();
        *reinterpret_cast<size_t*>(raw) = bytes;
        return raw + Header;
    }

    void give(uchar* block)
    {
        const std::lock_guard lock(mutex_);
        free_.push_back(block);
        freeBytes_ += sizeOf(block);
        // Room for the blocks of one call (two pictures and the blur's pyramid) and the
        // caller's last picture; the least recently used go first.
        while (free_.size() > KeptBlocks || freeBytes_ > KeptBytes) {
            freeBytes_ -= sizeOf(free_.front());
            std::free(free_.front() - Header);
            free_.erase(free_.begin());
        }
    }

private:
    static constexpr size_t Header = 64;
    static constexpr size_t KeptBlocks = 16;
    static constexpr size_t KeptBytes = size_t(160) << 20;

    static size_t sizeOf(const uchar* block)
    {
        return *reinterpret_cast<const size_t*>(block - Header);
    }
    static size_t roundUp(size_t bytes) { return (bytes + Header - 1) / Header * Header; }

    std::mutex mutex_;
    std::vector<uchar*> free_; // the most recently given last
    size_t freeBytes_ = 0;
};

// A Format_RGB32 picture on pooled memory; its block goes back when the last copy is gone.
QImage pooledPicture(QSize size)
{
    const int bytesPerLine = size.width() * 4;
    uchar* const block =
        BlockPool::instance().take(static_cast<size_t>(bytesPerLine) * size.height());
    return QImage(
        block, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* b) { BlockPool::instance().give(static_cast<uchar*>(b)); }, block);
}

// A temporary OpenCV matrix on pooled memory for the length of one step.
class Plane {
public:
    Plane(cv::Size size, int type)
        : block_(BlockPool::instance().take(static_cast<size_t>(size.area()) * CV_ELEM_SIZE(type))),
          mat_(size, type, block_)
    {
    }
    ~Plane() { BlockPool::instance().give(block_); }
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;

    cv::Mat& mat() { return mat_; }

private:
    uchar* block_;
    cv::Mat mat_; // after block_, which it wraps
};

cv::Mat wrap(QImage& img)
{
    return cv::Mat(img.height(), img.width(), CV_8UC4, img.bits(),
                   static_cast<size_t>(img.bytesPerLine()));
}

cv::Mat wrapConst(const QImage& img)
{
    // Read only: every step writes to a buffer of its own.
    return cv::Mat(img.height(), img.width(), CV_8UC4, const_cast<uchar*>(img.constBits()),
                   static_cast<size_t>(img.bytesPerLine()));
}

// Two picture-sized buffers taking turns, so the source is read in place instead of being
// copied first, and steps that cannot work in place write to the other buffer.
class Pipeline {
public:
    explicit Pipeline(const QImage& source) : source_(source) {}

    template <class Step> void run(bool inPlace, Step step)
    {
        cv::Mat in = current_ < 0 ? wrapConst(source_) : wrap(buffers_[current_]);
        const int target = inPlace && current_ >= 0 ? current_ : (current_ == 0 ? 1 : 0);
        if (buffers_[target].isNull())
            buffers_[target] = pooledPicture(source_.size());
        cv::Mat out = wrap(buffers_[target]);
        const uchar* const expected = out.data;
        step(in, out);
        // OpenCV reallocates a destination of the wrong size or type; that would lose the result.
        Q_ASSERT(out.data == expected);
        Q_UNUSED(expected);
        current_ = target;
    }

    // Qt expects 0xFF in the unused byte of RGB32. The steps keep it, except for a step that
    // scales all four channels alike and says so here.
    void markAlphaScaled() { alphaScaled_ = true; }

    QImage result()
    {
        if (current_ < 0)
            return source_;
        if (alphaScaled_) {
            cv::Mat m = wrap(buffers_[current_]);
            cv::bitwise_or(m, cv::Scalar(0, 0, 0, 255), m);
        }
        return buffers_[current_];
    }

private:
    QImage source_;
    QImage buffers_[2];
    int current_ = -1; // -1: the source
    bool alphaScaled_ = false;
};

void greyscale(const cv::Mat& in, cv::Mat& out)
{
    Plane grey(in.size(), CV_8UC1);
    cv::cvtColor(in, grey.mat(), cv::COLOR_BGRA2GRAY);
    cv::cvtColor(grey.mat(), out, cv::COLOR_GRAY2BGRA);
}

// Each pixel swaps with a neighbour up to `radius` away in x and y (clamped to the picture),
// one draw per pixel. Swapping keeps every pixel: the ink is scattered, not lost. The pixels
// are visited in strips of 64 columns, each strip top to bottom: a strip's neighbourhood stays
// in the first-level cache, which makes the strongest sponge twice as fast as whole rows.
void sponge(cv::Mat& img, int radius, Random& random)
{
    constexpr int Strip = 64;
    const int side = 2 * radius + 1;
    const int choices = side * side;
    const int w = img.cols;
    const int h = img.rows;
    const auto stride = static_cast<std::ptrdiff_t>(img.step / sizeof(std::uint32_t));
    // One draw picks both offsets; the tables spare a division per pixel.
    std::vector<std::pair<int, int>> offsets(static_cast<size_t>(choices));
    std::vector<std::ptrdiff_t> jumps(static_cast<size_t>(choices));
    for (int k = 0; k < choices; ++k) {
        const int dx = k % side - radius;
        const int dy = k / side - radius;
        offsets[static_cast<size_t>(k)] = {dx, dy};
        jumps[static_cast<size_t>(k)] = dy * stride + dx;
    }
    auto* const data = img.ptr<std::uint32_t>(0);
    for (int left = 0; left < w; left += Strip) {
        const int right = std::min(w, left + Strip);
        for (int y = 0; y < h; ++y) {
            std::uint32_t* const row = data + y * stride;
            const bool innerRow = y >= radius && y < h - radius;
            for (int x = left; x < right; ++x) {
                const auto k = static_cast<size_t>(random.next(choices));
                std::uint32_t* other;
                if (innerRow && x >= radius && x < w - radius) {
                    other = row + x + jumps[k];
                } else {
                    const auto [dx, dy] = offsets[k];
                    other =
                        data + std::clamp(y + dy, 0, h - 1) * stride + std::clamp(x + dx, 0, w - 1);
                }
                std::swap(row[x], *other);
            }
        }
    }
}

// Scales each channel's distance from the pixel's luminance: factor 0 is grey, 1 unchanged,
// 2 doubles the colourfulness. Luminance is kept, unlike a stretch in HLS.
void saturate(const cv::Mat& in, cv::Mat& out, double factor)
{
    Plane grey(in.size(), CV_8UC1);
    cv::cvtColor(in, grey.mat(), cv::COLOR_BGRA2GRAY);
    cv::cvtColor(grey.mat(), out, cv::COLOR_GRAY2BGRA);
    cv::addWeighted(in, factor, out, 1.0 - factor, 0.0, out);
}

// A wide kernel over the whole picture is far too slow (sigma 20 takes about 0.4 s). Instead the
// picture goes down a Gaussian pyramid, is blurred at the smallest level, and comes back up;
// each level down and up adds a variance of 1 level pixel, which the small blur leaves out.
void gaussianBlur(const cv::Mat& in, cv::Mat& out, double sigma)
{
    auto pyramidVariance = [](int levels) { return 2.0 * (std::pow(4.0, levels) - 1.0) / 3.0; };
    // As many levels as leave at least half the variance to the explicit blur.
    int levels = 0;
    while (pyramidVariance(levels + 1) <= sigma * sigma / 2)
        ++levels;
    if (levels == 0) {
        cv::GaussianBlur(in, out, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
        return;
    }
    std::vector<std::unique_ptr<Plane>> down;
    cv::Mat level = in;
    for (int i = 0; i < levels; ++i) {
        const cv::Size half((level.cols + 1) / 2, (level.rows + 1) / 2);
        down.push_back(std::make_unique<Plane>(half, in.type()));
        cv::pyrDown(level, down.back()->mat(), half);
        level = down.back()->mat();
    }
    const double rest = std::sqrt(sigma * sigma - pyramidVariance(levels)) / std::pow(2.0, levels);
    Plane blurred(level.size(), in.type());
    cv::GaussianBlur(level, blurred.mat(), cv::Size(), rest, rest, cv::BORDER_REPLICATE);
    level = blurred.mat();
    std::vector<std::unique_ptr<Plane>> up;
    for (int i = levels - 1; i >= 0; --i) {
        if (i == 0) {
            cv::pyrUp(level, out, out.size());
            break;
        }
        up.push_back(
            std::make_unique<Plane>(down[static_cast<size_t>(i) - 1]->mat().size(), in.type()));
        cv::pyrUp(level, up.back()->mat(), up.back()->mat().size());
        level = up.back()->mat();
    }
}

// Relief of the luminance lit from the top left; flat areas come out mid-grey.
void emboss(const cv::Mat& in, cv::Mat& out)
{
    static const cv::Matx33f kernel(-1, -1, 0, //
                                    -1, 0, 1,  //
                                    0, 1, 1);
    Plane grey(in.size(), CV_8UC1);
    Plane relief(in.size(), CV_8UC1);
    cv::cvtColor(in, grey.mat(), cv::COLOR_BGRA2GRAY);
    cv::filter2D(grey.mat(), relief.mat(), -1, kernel, cv::Point(-1, -1), 128,
                 cv::BORDER_REPLICATE);
    cv::cvtColor(relief.mat(), out, cv::COLOR_GRAY2BGRA);
}

// The usual contrast curve around mid-grey: -500 flattens everything to grey, +500 is close
// to a threshold at 128.
void contrast(const cv::Mat& in, cv::Mat& out, int value)
{
    const double c = value * 255.0 / 500.0;
    const double factor = 259.0 * (c + 255.0) / (255.0 * (259.0 - c));
    in.convertTo(out, -1, factor, 128.0 * (1.0 - factor));
}

// Unsharp mask against the 3 x 3 mean, folded into one kernel: the picture plus `amount`
// times its difference from the local mean. Strength 100 adds four times the difference: an
// amount of one barely shows on the hard edges of a seal.
void sharpen(const cv::Mat& in, cv::Mat& out, int strength)
{
    const double amount = strength / 25.0;
    cv::Matx33f kernel;
    kernel = kernel.all(static_cast<float>(-amount / 9.0));
    kernel(1, 1) = static_cast<float>(1.0 + amount - amount / 9.0);
    // filter2D uses one thread; bands of rows use them all. A band is a view into the whole
    // picture, so it reads the real rows beyond its edges and the seams do not show.
    const int bands = std::max(1, cv::getNumThreads() * 4);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        const int top = range.start * in.rows / bands;
        const int bottom = range.end * in.rows / bands;
        if (top == bottom)
            return;
        cv::Mat band = out.rowRange(top, bottom);
        cv::filter2D(in.rowRange(top, bottom), band, -1, kernel, cv::Point(-1, -1), 0,
                     cv::BORDER_REPLICATE);
    });
}

// Positive angles turn clockwise as seen on screen (OpenCV's positive angle turns the other
// way). Quarter turns of a square picture and half turns are exact pixel moves.
void rotate(const cv::Mat& in, cv::Mat& out, int degrees)
{
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn == 180) {
        cv::flip(in, out, -1);
    } else if ((turn == 90 || turn == 270) && in.cols == in.rows) {
        cv::rotate(in, out, turn == 90 ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
    } else {
        const cv::Point2f centre((in.cols - 1) / 2.0f, (in.rows - 1) / 2.0f);
        const cv::Mat m = cv::getRotationMatrix2D(centre, -turn, 1.0);
        cv::warpAffine(in, out, m, out.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(255, 255, 255, 255));
    }
}

QImage filterEffects(const QImage& source, const EffectSettings& s, Random& random)
{
    Pipeline p(source);
    if (s.grey)
        p.run(true, greyscale);
    if (s.lightness > 0)
        p.run(true, [&](const cv::Mat& in, cv::Mat& out) {
            cv::add(in, cv::Scalar(s.lightness, s.lightness, s.lightness, 0), out);
        });
    if (s.sponge > 0)
        p.run(true, [&](const cv::Mat& in, cv::Mat& out) {
            if (in.data != out.data)
                in.copyTo(out);
            sponge(out, s.sponge, random);
        });
    if (s.saturation != NeutralSaturation)
        p.run(false, [&](const cv::Mat& in, cv::Mat& out) {
            saturate(in, out, (s.saturation + 1) / 255.0 + 1.0);
        });
    if (s.blur > 0)
        p.run(false, [&](const cv::Mat& in, cv::Mat& out) { gaussianBlur(in, out, s.blur); });
    if (s.emboss)
        p.run(true, emboss);
    if (s.invert)
        p.run(true, [](const cv::Mat& in, cv::Mat& out) {
            cv::bitwise_xor(in, cv::Scalar(255, 255, 255, 0), out);
        });
    if (s.contrast != 0) {
        p.run(true, [&](const cv::Mat& in, cv::Mat& out) { contrast(in, out, s.contrast); });
        p.markAlphaScaled();
    }
    if (s.sharpen > 0)
        p.run(false, [&](const cv::Mat& in, cv::Mat& out) { sharpen(in, out, s.sharpen); });
    // Mirroring both ways at once is the same picture as one after the other.
    if (s.hflip || s.vflip)
        p.run(false, [&](const cv::Mat& in, cv::Mat& out) {
            cv::flip(in, out, s.hflip && s.vflip ? -1 : (s.hflip ? 1 : 0));
        });
    if (s.rotation % 360 != 0)
        p.run(false, [&](const cv::Mat& in, cv::Mat& out) { rotate(in, out, s.rotation); });
    return p.result();
}

} // namespace

} // namespace veve

void veve_filter_effects(const QImage* source, const veve::EffectSettings* settings,
                         veve::Random* random, QImage* out)
{
    *out = veve::filterEffects(*source, *settings, *random);
}
