/*
 * Turns the records of a divergence statement into parameters in buffer pixels, and those into a
 * map of the target's size. Records are read in a fixed order: the kind, the affine records, then
 * those of the kind. Kind and size are stored only when all of them were read, so a build after a
 * failed read makes nothing. The parameters wait in members between the two steps, which lets a
 * caller weigh the size before the map takes memory.
 */
#include "script/DivergenceParser.h"

#include <cstdint>

#include "buffers/Buffer.h"
#include "script/CanvasFit.h"
#include "script/EvaluateWord.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MatrixParser.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"

namespace {

// The offset is a place on the canvas, so it is scaled and then moved by the canvas origin; the
// focus is only scaled. With 2 pixels per unit and originX 10, an offset of 5 becomes 20 and a
// focus of 5 becomes 10. finiteReal keeps products beyond the range of reals at the largest finite
// value.
template <class Values>
AffineParams toPixels(const Values& v, const CanvasFit& fit) {
    AffineParams p;
    p.angle = finiteReal(v.angle[0]);
    p.focusX = finiteReal(v.focus[0] * fit.unit);
    p.focusY = finiteReal(v.focus[1] * fit.unit);
    p.offsetX = finiteReal(v.offset[0] * fit.unit + fit.originX);
    p.offsetY = finiteReal(v.offset[1] * fit.unit + fit.originY);
    return p;
}

}  // namespace

int DivergenceParser::parse() { return readRecords() && build(); }

int DivergenceParser::readRecords() {
    map_.reset();
    kind_ = Kind::None;
    width_ = height_ = 0;
    Rect placement = target_.placement();
    // Widened before the subtraction, so that edges far apart with opposite signs cannot overflow.
    int64_t w = int64_t(placement.right) - int64_t(placement.left);
    int64_t h = int64_t(placement.bottom) - int64_t(placement.top);
    if (w <= 0 || h <= 0) return 0;

    Kind kind = Kind::None;
    bool overflow = false;
    if (!readKind(kind, overflow)) return 0;
    AffineValues affine;
    if (!readRecord("angle", affine.angle, 1) || !readRecord("focus", affine.focus, 2) ||
        !readRecord("offset", affine.offset, 2))
        return 0;
    // Stays 0 for a kind without a reader, which then fails like a bad record.
    int ok = 0;
    switch (kind) {
        case Kind::Harmonic: ok = readHarmonic(affine); break;
        case Kind::Fourier: ok = readFourier(affine, overflow); break;
        case Kind::Pyramid: ok = readPyramid(affine, overflow); break;
        case Kind::None: break;
    }
    if (!ok) return 0;
    kind_ = kind;
    width_ = uint32_t(w);
    height_ = uint32_t(h);
    return 1;
}

int DivergenceParser::readKind(Kind& kind, bool& overflow) {
    ScriptSource& src = source();
    const char* word = src.nextWord();
    if (!word) {
        setError(MessageId::kMoreParameters);
        return 0;
    }
    if (equalsKeyword(word, "harmonic")) kind = Kind::Harmonic;
    else if (equalsKeyword(word, "fourier")) kind = Kind::Fourier;
    else if (equalsKeyword(word, "pyramid")) kind = Kind::Pyramid;
    else {
        setError(MessageId::kBadParameter);
        return 0;
    }
    // After "harmonic" the rest of the line is passed over.
    overflow = false;
    if (kind == Kind::Harmonic) return 1;
    // A line that ends after the kind leaves overflow false; a word other than "overflow" fails
    // the parse.
    if (const char* extra = src.nextWord()) {
        if (!equalsKeyword(extra, "overflow")) {
            setError(MessageId::kUnexpectedStatement);
            return 0;
        }
        overflow = true;
    }
    return 1;
}

int DivergenceParser::readHarmonic(const AffineValues& affine) {
    double period[2], subPeriod[2], distortion[2], saturation[1];
    if (!readRecord("period", period, 2) || !readRecord("sub-period", subPeriod, 2) ||
        !readRecord("distortion", distortion, 2) || !readRecord("saturation", saturation, 1))
        return 0;
    CanvasFit fit = fitCanvas(script_, target_);
    double u = fit.unit;
    HarmonicParams& p = harmonic_;
    p.affine = toPixels(affine, fit);
    // Periods are lengths and take the unit: at 2 pixels per unit, 30 becomes 60. Distortion and
    // saturation are passed on as read.
    p.periodH = finiteReal(period[0] * u);
    p.subPeriodH = finiteReal(subPeriod[0] * u);
    p.distortionH = distortion[0];
    p.periodV = finiteReal(period[1] * u);
    p.subPeriodV = finiteReal(subPeriod[1] * u);
    p.distortionV = distortion[1];
    p.saturation = saturation[0];
    return 1;
}

int DivergenceParser::readFourier(const AffineValues& affine, bool overflow) {
    double scale[2], saturation[1];
    if (!readRecord("scale", scale, 2) || !readRecord("saturation", saturation, 1)) return 0;
    // The keyword is checked here, before matrix_ reads the size and the rows.
    if (!expectParameter("matrix")) return 0;
    if (!matrix_.parse()) return 0;
    CanvasFit fit = fitCanvas(script_, target_);
    double u = fit.unit;
    FourierParams& p = fourier_;
    p.affine = toPixels(affine, fit);
    p.scaleH = finiteReal(scale[0] * u);
    p.scaleV = finiteReal(scale[1] * u);
    p.overflow = overflow;
    p.saturation = saturation[0];
    p.matrixWidth = matrix_.width();
    p.matrixHeight = matrix_.height();
    p.matrix = matrix_.values();
    return 1;
}

int DivergenceParser::readPyramid(const AffineValues& affine, bool overflow) {
    double tallness[1], position[2], bias[2], distortion[2];
    if (!readRecord("tallness", tallness, 1) || !readRecord("position", position, 2) ||
        !readRecord("bias", bias, 2) || !readRecord("distortion", distortion, 2))
        return 0;
    CanvasFit fit = fitCanvas(script_, target_);
    double u = fit.unit;
    PyramidParams& p = pyramid_;
    p.affine = toPixels(affine, fit);
    p.tallness = tallness[0];
    p.positionX = finiteReal(position[0] * u);
    p.positionY = finiteReal(position[1] * u);
    // Bias is divided where position is multiplied, so that bias times distance stays the same at
    // any canvas size. At 2 pixels per unit, a position of 10 becomes 20 and a bias of 0.5 becomes
    // 0.25; the product is 5 both ways.
    p.biasH = finiteReal(bias[0] / u);
    p.biasV = finiteReal(bias[1] / u);
    p.distortionH = distortion[0];
    p.distortionV = distortion[1];
    p.overflow = overflow;
    return 1;
}

int DivergenceParser::build() {
    // Drops an earlier map first, so that two maps are not held at once when build is called
    // again.
    map_.reset();
    switch (kind_) {
        case Kind::Harmonic: map_ = buildHarmonicMap(width_, height_, harmonic_); break;
        case Kind::Fourier: map_ = buildFourierMap(width_, height_, fourier_); break;
        case Kind::Pyramid: map_ = buildPyramidMap(width_, height_, pyramid_); break;
        case Kind::None: break;
    }
    // An empty map, from a kind of None or a builder that failed, answers 0 without recording an
    // error here.
    return map_ ? 1 : 0;
}
