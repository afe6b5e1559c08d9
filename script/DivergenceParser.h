#pragma once
#include <cstdint>

#include "engine/DivergenceMap.h"
#include "engine/DivergenceParams.h"
#include "script/MatrixParser.h"
#include "script/Parser.h"

class Buffer;

// divergence harmonic
//   angle A / focus X Y / offset X Y / period X Y / sub-period X Y / distortion X Y / saturation S
// divergence fourier [overflow]
//   angle A / focus X Y / offset X Y / scale X Y / saturation S / matrix W x H and its rows
// divergence pyramid [overflow]
//   angle A / focus X Y / offset X Y / tallness T / position X Y / bias X Y / distortion X Y
// Called with the "divergence" line current. Builds the divergence map of
// the target buffer's size, with lengths turned into pixels by the canvas
// fit. A target without area fails without a record; so does a map that
// cannot be built (memory).
//
// `parse` is `readRecords` followed by `build`; a caller that must decide
// whether the map may be built at all calls the two itself.
class DivergenceParser : public Parser {
public:
    DivergenceParser(Level1Template& script, Buffer& target) : Parser(script), target_(target), matrix_(script) {}
    int parse() override;

    // Reads the kind and its records, 1 or 0; afterwards width() and
    // height() give the size of the map that `build` will make.
    int readRecords();
    // Builds the map from the records read; 1, or 0 when memory runs out.
    int build();

    DivergenceMap takeMap() { return std::move(map_); }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

private:
    enum class Kind { None, Harmonic, Fourier, Pyramid };
    // "angle", "focus" and "offset", the records every kind begins with.
    struct AffineValues {
        double angle[1], focus[2], offset[2];
    };

    // The kind word of the "divergence" line and, after "fourier" and
    // "pyramid", the optional "overflow".
    int readKind(Kind& kind, bool& overflow);
    // The records of one kind after the affine ones, in pixels of the canvas fit.
    int readHarmonic(const AffineValues& affine);
    int readFourier(const AffineValues& affine, bool overflow);
    int readPyramid(const AffineValues& affine, bool overflow);

    Buffer& target_;
    Kind kind_ = Kind::None;
    HarmonicParams harmonic_{};
    FourierParams fourier_{};
    PyramidParams pyramid_{};
    MatrixParser matrix_;
    DivergenceMap map_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};
