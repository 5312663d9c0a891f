// Animation export: the cycle's frames, the GIF and MP4 encoders, the command
// line's export.
#include "gui/export/animation_export.h"

#include "core/plots/live_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

extern "C" {
#include <gif_lib.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "core/model/mechanism_file.h"
#include "gui/common/engine_texts.h"
#include "gui/common/safe_file.h"
#include "gui/export/picture_export.h"

namespace tavolin {

namespace {

// Turns a mechanism's cycle of motion into the bytes of a GIF or MP4 file. AnimationCycle samples
// the motion and lists the order in which the samples are shown, AnimationView finds one rectangle
// for all frames, and WriteAnimation draws the listed samples and feeds them to an encoder;
// ExportAnimationFile runs this chain from a mechanism file. Both encoders expect begin once, then
// add for each frame, then finish. The target path is written only after finish has succeeded, so
// a failure or a cancel before that does not touch it.
QString AnimTr(const char* text) { return QCoreApplication::translate("AnimationExport", text); }

// The second flag tells a cancelled export, which carries no text, from a failed one.
AnimationResult Failed(const QString& why) { return AnimationResult{false, false, why}; }
AnimationResult CancelledResult() { return AnimationResult{false, true, QString()}; }

QString GenerationFailed() {
    return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "生成动画失败。"));
}

// ---- the encoders ----

class FrameEncoder {
public:
    // Virtual because WriteAnimation owns the encoder through this base; the derived destructors
    // release the library state when an export is abandoned halfway.
    virtual ~FrameEncoder() = default;
    // `samples`: a few frames of the animation (the GIF's palette is built
    // from their colours).
    virtual bool begin(QSize size, int rate, int frames, const std::vector<QImage>& samples) = 0;
    // The frame must have the size given to begin(); false ends the export.
    virtual bool add(const QImage& frame) = 0;
    // The whole file's bytes.
    virtual bool finish(QByteArray& bytes) = 0;
};

// GIF: one global palette of at most 31 colours (and a transparent entry), built from the colours of
// the sample frames, most frequent first (the canvas's own colours cover by
// far the most pixels; the antialiased edges' tints fill what is left); any
// colour not in it is drawn in its nearest entry. Frame 0 is stored whole;
// every later one only as the rectangle that changed, drawn over the frame
// before (disposal "do not dispose").
class GifEncoder : public FrameEncoder {
public:
    // Reached with gif_ still open after a failure or a cancel. Closing may still write through
    // Output into bytes_, which is alive because members are destroyed after this body. finish()
    // sets gif_ to null, so nothing is closed twice.
    ~GifEncoder() override {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }

    bool begin(QSize size, int rate, int frames, const std::vector<QImage>& samples) override {
        w_ = size.width();
        h_ = size.height();
        delays_ = GifDelays(frames, rate);
        buildPalette(samples);
        int error = 0;
        gif_ = EGifOpen(&bytes_, &GifEncoder::Output, &error);
        if (!gif_) return false;
        // Selects GIF89a, which the looping, delay and transparency extensions below belong to.
        EGifSetGifVersion(gif_, true);
        // The library accepts a power of two as the number of entries, hence 1 << bits_;
        // buildPalette has filled palette_ to exactly that length.
        ColorMapObject* map = GifMakeMapObject(1 << bits_, palette_.data());
        if (!map) return false;
        // The library keeps its own copy of the map, so ours is freed before the result is looked
        // at.
        const int ok = EGifPutScreenDesc(gif_, w_, h_, bits_, 0, map);
        GifFreeMapObject(map);
        if (ok != GIF_OK) return false;
        // Loop for ever (the Netscape application extension, count 0).
        static const char app[] = "NETSCAPE2.0";
        // The leading 1 is the sub-block's id; the loop count follows in two bytes, low byte
        // first.
        static const unsigned char loop[3] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(gif_, 11, app) != GIF_OK ||
            EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK)
            return false;
        current_.assign(static_cast<std::size_t>(w_) * h_, 0);
        return true;
    }

    bool add(const QImage& frame) override {
        if (frame.size() != QSize(w_, h_)) return false;
        const QImage img = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
                               ? frame
                               : frame.convertToFormat(QImage::Format_RGB32);
        // Indices of the frame; the changed rectangle against the previous one.
        previous_.swap(current_);
        // After the swap current_ holds the buffer of two frames ago, to be overwritten below. On
        // the first frame that buffer is still empty and gets its size here.
        if (previous_.size() != current_.size()) current_.assign(previous_.size(), 0);
        int left = w_, right = -1, top = h_, bottom = -1;
        for (int y = 0; y < h_; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            unsigned char* out = &current_[static_cast<std::size_t>(y) * w_];
            const unsigned char* before = &previous_[static_cast<std::size_t>(y) * w_];
            // The complement of the first pixel differs from it in each colour bit, so the first
            // comparison below cannot match and lastIndex is looked up before it is used. A white
            // row starts with last at 0 in its colour bits, for example.
            QRgb last = ~row[0];
            unsigned char lastIndex = 0;
            for (int x = 0; x < w_; ++x) {
                // The top byte is masked off so that the key has the same form as those
                // buildPalette put into nearest_.
                const QRgb c = row[x] & 0xFFFFFFu;
                // Neighbouring pixels are mostly alike in a line drawing, so a run of one colour
                // costs a single hash lookup.
                if (c != last) {
                    last = c;
                    lastIndex = indexOf(c);
                }
                out[x] = lastIndex;
            }
            // Unchanged rows do not extend the rectangle. Frame 0 skips neither rows nor columns,
            // so its rectangle is the whole picture.
            if (index_ > 0 && std::memcmp(out, before, static_cast<std::size_t>(w_)) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            int a = 0, b = w_ - 1;
            // The two scans need no bounds check: the row got past the memcmp, so at least one
            // pixel differs and stops both. In a row of ten pixels that differs at 3 and 7, a ends
            // at 3 and b at 7.
            if (index_ > 0) {
                while (out[a] == before[a]) ++a;
                while (out[b] == before[b]) --b;
            }
            left = std::min(left, a);
            right = std::max(right, b);
        }
        // An image is written even when nothing moved, because the frame's delay is attached to
        // it; dropping it would shorten the animation.
        if (bottom < 0) left = right = top = bottom = 0;  // unchanged: one pixel again
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        // Counted in hundredths of a second. The index is held at the last delay should more
        // frames arrive than begin() was told of.
        gcb.DelayTime = delays_.empty() ? 4 : delays_[std::min<std::size_t>(index_, delays_.size() - 1)];
        // Inside the rectangle, the pixels that did not change are left
        // transparent: the frame before shows through, and the long runs of
        // one index compress far better than the picture they hide.
        gcb.TransparentColor = index_ > 0 ? transparent_ : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK) return false;
        // Both edges are inclusive: columns 3 to 7 make a width of 5.
        const int width = right - left + 1;
        // The null colour map makes the image use the global palette.
        if (EGifPutImageDesc(gif_, left, top, width, bottom - top + 1, false, nullptr) != GIF_OK)
            return false;
        line_.resize(static_cast<std::size_t>(width));
        for (int y = top; y <= bottom; ++y) {
            const unsigned char* now = &current_[static_cast<std::size_t>(y) * w_ + left];
            const unsigned char* before = &previous_[static_cast<std::size_t>(y) * w_ + left];
            for (int x = 0; x < width; ++x)
                line_[static_cast<std::size_t>(x)] = index_ > 0 && now[x] == before[x] ? transparent_ : now[x];
            if (EGifPutLine(gif_, line_.data(), width) != GIF_OK) return false;
        }
        // Besides counting frames, a value above 0 is what switches the code above from whole
        // pictures to differences.
        ++index_;
        return true;
    }

    // Closing writes the end of the file, so bytes_ is complete only afterwards. gif_ is cleared
    // before the result is checked, so the destructor does not close it again.
    bool finish(QByteArray& bytes) override {
        int error = 0;
        const int ok = EGifCloseFile(gif_, &error);
        gif_ = nullptr;
        if (ok != GIF_OK) return false;
        bytes = bytes_;
        return true;
    }

private:
    // UserData is the address of bytes_ passed to EGifOpen, so the encoder must stay at one
    // address while the GIF is open. The library takes a returned count other than size as a write
    // error.
    static int Output(GifFileType* gif, const GifByteType* data, int size) {
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
        return size;
    }

    void buildPalette(const std::vector<QImage>& samples) {
        std::unordered_map<QRgb, long> counts;
        for (const QImage& s : samples) {
            const QImage img = s.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                for (int x = 0; x < img.width(); ++x) ++counts[row[x] & 0xFFFFFFu];
            }
        }
        std::vector<std::pair<long, QRgb>> byCount;
        byCount.reserve(counts.size());
        for (const auto& [c, n] : counts) byCount.emplace_back(n, c);
        // Equal counts are ordered by colour value; otherwise the hash map's iteration order would
        // decide which colours make the palette.
        std::sort(byCount.begin(), byCount.end(),
                  [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        colours_.clear();
        for (std::size_t k = 0; k < byCount.size() && k < kPaletteColours; ++k)
            colours_.push_back(byCount[k].second);
        // Finds the smallest power of two that holds the colours and one more entry. Five colours
        // need 6 entries, so bits_ becomes 3 and transparent_ 7; the full 31 give 5 bits and 31.
        // The transparent index thus lies above the colours' indices.
        bits_ = 1;
        while ((1u << bits_) < colours_.size() + 1) ++bits_;
        transparent_ = static_cast<unsigned char>((1u << bits_) - 1);
        // Without samples the palette is black at index 0; bits_ is 1 and transparent_ 1, so the
        // two still do not collide.
        if (colours_.empty()) colours_.push_back(0);
        // Entries between the last colour and the end stay black; indexOf does not return them.
        palette_.assign(std::size_t{1} << bits_, GifColorType{0, 0, 0});
        for (std::size_t k = 0; k < colours_.size(); ++k) {
            palette_[k].Red = static_cast<GifByteType>(qRed(colours_[k]));
            palette_[k].Green = static_cast<GifByteType>(qGreen(colours_[k]));
            palette_[k].Blue = static_cast<GifByteType>(qBlue(colours_[k]));
            nearest_[colours_[k]] = static_cast<unsigned char>(k);
        }
    }

    // Exact palette colours were entered by buildPalette, so the search runs only for other tints,
    // once for each, and its answer is remembered in nearest_.
    unsigned char indexOf(QRgb c) {
        const auto found = nearest_.find(c);
        if (found != nearest_.end()) return found->second;
        long best = std::numeric_limits<long>::max();
        unsigned char bestIndex = 0;
        for (std::size_t k = 0; k < colours_.size(); ++k) {
            const long dr = qRed(c) - qRed(colours_[k]), dg = qGreen(c) - qGreen(colours_[k]),
                       db = qBlue(c) - qBlue(colours_[k]);
            // A squared distance weighted by channel, with green counting most: a difference of 10
            // costs 200 in red, 300 in blue and 400 in green. On a tie the lower index wins, which
            // is the colour more frequent in the samples.
            const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (d < best) {
                best = d;
                bestIndex = static_cast<unsigned char>(k);
            }
        }
        nearest_.emplace(c, bestIndex);
        return bestIndex;
    }

    // The palette's last entry is kept for the pixels a frame leaves as they were.
    // 31 colours and the transparent entry: five-bit codes. The canvas draws
    // with a handful of colours; the rest of the entries hold the commonest
    // tints of the antialiased edges. More entries cost size (every moving
    // edge changes its tints each frame) far more than they add to the look.
    static constexpr std::size_t kPaletteColours = 31;
    int bits_ = 8;
    unsigned char transparent_ = 255;
    int w_ = 0, h_ = 0;
    std::size_t index_ = 0;
    std::vector<GifByteType> line_;
    std::vector<int> delays_;
    GifFileType* gif_ = nullptr;
    QByteArray bytes_;
    std::vector<QRgb> colours_;
    std::vector<GifColorType> palette_;
    std::unordered_map<QRgb, unsigned char> nearest_;
    // Palette indices of the newest frame and the one before, row by row, w_ * h_ each. They hold
    // the real indices, not transparent_, so the next comparison sees the picture as shown.
    std::vector<unsigned char> current_, previous_;
};

// MP4: H.264 (x264) in yuv420p, one frame a tick at the chosen rate, the
// index ("moov") moved to the front. The muxer writes a private temporary
// file (the move to the front reads it back); its bytes then go through the
// one writing path.
class Mp4Encoder : public FrameEncoder {
public:
    // Copes with a begin() that stopped at any step, since the pointers not reached are still
    // null. The output is closed before its context is freed; after finish() pb is already null.
    // The temporary directory goes last, as a member, when the file in it is closed.
    ~Mp4Encoder() override {
        if (sws_) sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (format_) {
            if (format_->pb) avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    bool begin(QSize size, int rate, int, const std::vector<QImage>&) override {
        if (!dir_.isValid()) return false;
        temp_ = dir_.filePath(QStringLiteral("animation.mp4"));
        // This setting holds for the whole process, not just for this encoder.
        av_log_set_level(AV_LOG_ERROR);
        const QByteArray name = QFile::encodeName(temp_);
        if (avformat_alloc_output_context2(&format_, nullptr, "mp4", name.constData()) < 0 || !format_)
            return false;
        // x264 is preferred by name; failing that, whichever H.264 encoder the library offers is
        // taken.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec) return false;
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (!stream_ || !codec_) return false;
        codec_->width = size.width();
        codec_->height = size.height();
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick lasts one frame, so pts_ can simply count frames.
        codec_->time_base = AVRational{1, rate};
        codec_->framerate = AVRational{rate, 1};
        // A key frame comes at least every two seconds, at 25 frames a second every 50 frames,
        // which limits how much a player must decode after a jump.
        codec_->gop_size = rate * 2;
        // These tags describe what the scaler produces by default, BT.601 coefficients in limited
        // range. With other tags a player would convert back differently and shift the colours.
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_SMPTE170M;
        codec_->color_primaries = AVCOL_PRI_SMPTE170M;
        codec_->color_trc = AVCOL_TRC_SMPTE170M;
        // Main profile plays in every browser and presentation program.
        av_opt_set(codec_->priv_data, "preset", "veryfast", 0);
        // The results of these calls are not checked: an encoder that lacks one of the options
        // carries on with its own settings.
        av_opt_set(codec_->priv_data, "tune", "animation", 0);
        av_opt_set(codec_->priv_data, "profile", "main", 0);
        av_opt_set(codec_->priv_data, "crf", "23", 0);
        // MP4 keeps the codec's parameter sets in the file header instead of in the stream. The
        // flag has to be set before avcodec_open2, which produces them.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec_, codec, nullptr) < 0) return false;
        // Copied after opening, because only then does the codec context hold those parameter
        // sets.
        if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return false;
        // Only a wish: avformat_write_header may choose another time base, which is why send()
        // rescales.
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;
        if (avio_open(&format_->pb, name.constData(), AVIO_FLAG_WRITE) < 0) return false;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int header = avformat_write_header(format_, &options);
        // The muxer leaves the entries it did not use in the dictionary, so it is freed whatever
        // the outcome.
        av_dict_free(&options);
        if (header < 0) return false;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return false;
        // Format and size must be set before av_frame_get_buffer, which works out the planes from
        // them.
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = size.width();
        frame_->height = size.height();
        if (av_frame_get_buffer(frame_, 0) < 0) return false;
        // QImage's 32-bit pixels lie in memory as blue, green, red, alpha on little-endian
        // machines. Source and target sizes are equal, so only the colour format changes.
        sws_ = sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        return sws_ != nullptr;
    }

    bool add(const QImage& frame) override {
        if (frame.width() != codec_->width || frame.height() != codec_->height) return false;
        const QImage img = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
                               ? frame
                               : frame.convertToFormat(QImage::Format_RGB32);
        // The encoder may still refer to the buffers of the frame sent before; in that case this
        // gives frame_ new ones, so the drawing below does not alter a queued picture.
        if (av_frame_make_writable(frame_) < 0) return false;
        const uint8_t* src[1] = {img.constBits()};
        const int stride[1] = {static_cast<int>(img.bytesPerLine())};
        sws_scale(sws_, src, stride, 0, img.height(), frame_->data, frame_->linesize);
        frame_->pts = pts_++;
        return send(frame_);
    }

    bool finish(QByteArray& bytes) override {
        // A null frame tells the encoder that the input has ended, and it hands out the frames it
        // held back for prediction. Without this the end of the animation would be missing.
        if (!send(nullptr)) return false;
        // Writes the index and moves it to the front, so it must follow the last packet. The file
        // is closed next, before it is read, so that buffered bytes are in it.
        if (av_write_trailer(format_) < 0) return false;
        if (avio_closep(&format_->pb) < 0) return false;
        QFile file(temp_);
        if (!file.open(QIODevice::ReadOnly)) return false;
        bytes = file.readAll();
        return !bytes.isEmpty();
    }

private:
    // One frame in may give no packet, one or several, so packets are taken until the encoder asks
    // for more input or, after the null frame, reports its end. Both count as success.
    bool send(AVFrame* frame) {
        if (avcodec_send_frame(codec_, frame) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(codec_, packet_);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // From frame ticks to the muxer's: at 25 frames a second and a stream base of 1/12800,
            // tick 3 becomes 1536.
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // The call takes over the packet's data and leaves packet_ blank, ready for the next
            // round.
            if (av_interleaved_write_frame(format_, packet_) < 0) return false;
        }
    }

    QTemporaryDir dir_;
    QString temp_;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int64_t pts_ = 0;
};

QString KindError(const QString& path) {
    return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "动画只能保存为 .gif 或 .mp4 文件：")) + path;
}

QString NothingToDraw() { return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "机构中没有可以画出的内容。")); }

}  // namespace

// Looks at the part after the last dot, in either case: "a.b.GIF" is a GIF.
AnimationKind AnimationKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif")) return AnimationKind::Gif;
    if (suffix == QLatin1String("mp4")) return AnimationKind::Mp4;
    return AnimationKind::Unknown;
}

// Returns the first rule broken, or an empty string when the options are usable. An unknown kind
// is not reported here; callers that write check it separately.
QString AnimationOptionsError(const AnimationOptions& o, AnimationKind kind) {
    const int w = o.Size.width(), h = o.Size.height();
    if (w < 16 || h < 16 || w > kMaxAnimationSide || h > kMaxAnimationSide)
        return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "动画尺寸应在 16 到 4096 像素之间。"));
    // yuv420p stores one colour sample for each block of 2 by 2 pixels, so both sides must divide
    // by two.
    if (kind == AnimationKind::Mp4 && (w % 2 || h % 2))
        return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "MP4 动画的宽和高应为偶数。"));
    if (o.Rate < kMinAnimationRate || o.Rate > kMaxAnimationRate)
        return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "帧率应在每秒 10 到 60 帧之间。"));
    if (o.Cycles < kMinAnimationCycles || o.Cycles > kMaxAnimationCycles)
        return AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "周期数应在 1 到 20 之间。"));
    return QString();
}

bool AnimationCycle(const Mechanism& m, int cycles, AnimationFrames& out, QString& error) {
    if (m.Points.empty()) {
        error = NothingToDraw();
        return false;
    }
    // One frame a tick: the step is what the first driver moves in a tick.
    CycleRequest request;
    out.Cycle = ComputeCycle(m, request);
    // The first run shows how many ticks one sample spans. With a step of 2 degrees and 4 ticks a
    // sample, the second run uses 0.5 degrees. If the new step is outside the allowed range, the
    // first cycle is kept.
    if (out.Cycle.Ok && out.Cycle.TicksPerSample > 0 && std::fabs(out.Cycle.TicksPerSample - 1) > 1e-9) {
        const double step = request.StepDegrees / out.Cycle.TicksPerSample;
        if (step >= kMinCycleStep && step <= kMaxCycleStep) {
            request.StepDegrees = step;
            out.Cycle = ComputeCycle(m, request);
        }
    }
    // Judges whichever run came last. The message in parts takes precedence over the plain text,
    // and a general sentence stands in if both come out empty.
    if (!out.Cycle.Ok) {
        error = EngineText(out.Cycle.Message.Text);
        if (!out.Cycle.MessageParts.empty()) error = CoreText(out.Cycle.MessageParts);
        if (error.isEmpty()) error = AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "机构不能运动。"));
        return false;
    }
    const int n = out.Cycle.count();
    if (n < 2) {
        error = AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "机构不能运动。"));
        return false;
    }
    std::vector<int> one;
    if (out.Cycle.End == CycleEnd::FullCycle) {
        // A turn's last sample is its first position again.
        const int last = out.Cycle.Driver.Rotary ? n - 1 : n;
        // With 361 samples of a full turn, 0 to 359 are listed; showing 360 as well would hold the
        // same position for two frames at each repeat.
        for (int k = 0; k < last; ++k) one.push_back(k);
    } else {
        // Between limits (or up to a failure) and back.
        for (int k = 0; k < n; ++k) one.push_back(k);
        // Five samples give 0 1 2 3 4 3 2 1. Neither end is doubled: 4 is not repeated at the
        // turn, and 0 comes again with the next cycle.
        for (int k = n - 2; k >= 1; --k) one.push_back(k);
    }
    out.Order.clear();
    for (int c = 0; c < std::max(1, cycles); ++c) out.Order.insert(out.Order.end(), one.begin(), one.end());
    return true;
}

// One rectangle serves the whole animation, since a view fitted to each position would make the
// picture jump. It is the union of the positions' own frames; view is assigned only on success.
bool AnimationView(const AnimationFrames& frames, QSize size, ViewRect& view) {
    if (size.isEmpty() || frames.Cycle.count() == 0) return false;
    const double ratio = static_cast<double>(size.width()) / size.height();
    bool any = false;
    ViewRect all;
    Mechanism at;
    for (int k = 0; k < frames.Cycle.count(); ++k) {
        ViewRect v;
        // A position that cannot be restored or framed is passed over; the function fails only if
        // none is left.
        if (!PositionCopy(frames.Cycle, k, at) || !PictureFrame(at, ratio, v)) continue;
        if (!any) {
            all = v;
            any = true;
        } else {
            all.Left = std::min(all.Left, v.Left);
            all.Right = std::max(all.Right, v.Right);
            all.Bottom = std::min(all.Bottom, v.Bottom);
            all.Top = std::max(all.Top, v.Top);
        }
    }
    if (!any) return false;
    // Widened about its centre to the picture's ratio.
    const double w = all.Right - all.Left, h = all.Top - all.Bottom;
    // For a 200 by 100 picture the ratio is 2. A union 6 wide and 4 high is too narrow and gains 1
    // on each side, giving 8 by 4; one of 10 by 4 gains 0.5 above and below, giving 10 by 5.
    if (w / h < ratio) {
        const double grow = (h * ratio - w) / 2;
        all.Left -= grow;
        all.Right += grow;
    } else {
        const double grow = (w / ratio - h) / 2;
        all.Bottom -= grow;
        all.Top += grow;
    }
    view = all;
    return true;
}

// GIF delays are whole hundredths of a second, so each is rounded against the total time due and
// the error does not add up. At 30 frames a second the delays run 3, 4, 3, which is exactly 10 for
// three frames. The floor of 2 is there because many viewers play shorter delays much more slowly;
// at 60 frames a second it applies throughout.
std::vector<int> GifDelays(int frames, int rate) {
    std::vector<int> delays;
    delays.reserve(static_cast<std::size_t>(std::max(0, frames)));
    long double due = 0;
    long shown = 0;
    for (int k = 0; k < frames; ++k) {
        due += 100.0L / rate;
        const int d = std::max(2, static_cast<int>(std::lround(static_cast<double>(due - shown))));
        delays.push_back(d);
        shown += d;
    }
    return delays;
}

AnimationResult WriteAnimation(const AnimationFrames& frames, const ViewRect& view,
                               const AnimationOptions& options, const QString& path,
                               const AnimationProgress& progress, const FramePainter& painter) {
    const AnimationKind kind = AnimationKindOf(path);
    if (kind == AnimationKind::Unknown) return Failed(KindError(path));
    const QString optionsError = AnimationOptionsError(options, kind);
    if (!optionsError.isEmpty()) return Failed(optionsError);
    if (frames.count() == 0) return Failed(NothingToDraw());

    const QSize size = options.Size;
    // A painter given by the caller replaces the normal rendering. The fallback captures locals by
    // reference, which is enough because it is not used after this function returns.
    const FramePainter draw = painter ? painter : FramePainter([&](const Mechanism& m) {
        return RenderPicture(m, view, size, options.Look);
    });
    // Here k is a sample of the cycle, not a frame number. An image of another size counts as a
    // failure, as the encoders accept only the agreed one.
    auto picture = [&](int k, QImage& image) {
        Mechanism at;
        if (!PositionCopy(frames.Cycle, k, at)) return false;
        image = draw(at);
        return image.size() == size;
    };

    std::unique_ptr<FrameEncoder> encoder;
    if (kind == AnimationKind::Gif) encoder = std::make_unique<GifEncoder>();
    else encoder = std::make_unique<Mp4Encoder>();

    // The palette's samples: four positions spread over the cycle.
    std::vector<QImage> samples;
    if (kind == AnimationKind::Gif) {
        // With 361 samples the positions are 0, 90, 180 and 270; the last sample is left out,
        // being the first again in a full turn. Very short cycles repeat a position, which merely
        // scales the counts. One that cannot be drawn is skipped.
        const int n = frames.Cycle.count();
        for (int s = 0; s < 4; ++s) {
            QImage image;
            if (picture(s * (n - 1) / 4, image)) samples.push_back(image);
        }
    }
    if (!encoder->begin(size, options.Rate, frames.count(), samples)) return Failed(GenerationFailed());
    // Consecutive frames that show the same sample are drawn once.
    QImage image;
    // No sample has the index -1, so the first frame is drawn in any case.
    int drawn = -1;
    for (int f = 0; f < frames.count(); ++f) {
        const int k = frames.Order[static_cast<std::size_t>(f)];
        if (k != drawn) {
            if (!picture(k, image)) return Failed(GenerationFailed());
            drawn = k;
        }
        if (!encoder->add(image)) return Failed(GenerationFailed());
        // Asked after each frame, with the number done so far. Returning here destroys the
        // encoder, which drops the unfinished bytes.
        if (progress && !progress(f + 1, frames.count())) return CancelledResult();
    }
    QByteArray bytes;
    if (!encoder->finish(bytes)) return Failed(GenerationFailed());
    QString reason;
    if (!WriteFileBytes(path, bytes, nullptr, &reason))
        return Failed(AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "不能写入文件：%1（%2）")).arg(path, reason));
    return {};
}

AnimationResult ExportAnimationFile(const QString& mechanismFile, const QString& path,
                                    const AnimationOptions& options) {
    // The output's kind and the options are checked before the mechanism is
    // read, so that a wrong name is reported as such whatever the input.
    const AnimationKind kind = AnimationKindOf(path);
    if (kind == AnimationKind::Unknown) return Failed(KindError(path));
    const QString optionsError = AnimationOptionsError(options, kind);
    if (!optionsError.isEmpty()) return Failed(optionsError);
    Mechanism m;
    // The path is handed over in the system's own file name encoding.
    const FileResult r = LoadMechanism(m, QFile::encodeName(mechanismFile).toStdString());
    if (!r.Ok)
        return Failed(AnimTr(QT_TRANSLATE_NOOP("AnimationExport", "打开文件失败：")) + FileErrorText(r.Error));
    AnimationFrames frames;
    QString error;
    if (!AnimationCycle(m, options.Cycles, frames, error)) return Failed(error);
    ViewRect view;
    if (!AnimationView(frames, options.Size, view)) return Failed(NothingToDraw());
    if (!options.Look.CyclePaths) return WriteAnimation(frames, view, options, path);
    // The whole-cycle paths, the same under every frame.
    AnimationOptions withPaths = options;
    // Computed once and shared by all frames. The copy of the options holds it until
    // WriteAnimation returns.
    withPaths.Look.Paths = std::make_shared<const LivePaths>(ComputeLivePaths(m));
    return WriteAnimation(frames, view, withPaths, path);
}

// Accepts plain digits with blanks around them, so " 25 " gives 25 while "-5" and "2.5" are
// refused. At most six digits match, which keeps toInt from overflowing. value is left alone on
// failure.
bool ParseBoundedInt(const QString& text, int lo, int hi, int& value) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    const int v = match.captured(1).toInt();
    if (v < lo || v > hi) return false;
    value = v;
    return true;
}

}  // namespace tavolin
