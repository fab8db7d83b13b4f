// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/trxsim/DemoSamples.h"

#include "DemoCieData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace demo {

namespace {

// Makes up a fixed set of reflectance curves and computes colour readings from them. XYZ
// integrates a spectrum to tristimulus values and Values turns these into a colour system;
// ColourValues and DifferenceValues build on that pair, while IndexValue also draws on Lab
// differences and band means. The sample set and the white point are built once, on first use, and
// stay for the life of the program; nothing else is kept between calls. The arithmetic runs in
// double and is narrowed to float at the output. An unknown code returns false and leaves the
// output untouched.
constexpr double Pi = 3.14159265358979323846;

// Maps an array index to its wavelength: 0 is 380 nm, 12 is 500 nm and 35 is 730 nm.
double Nm(int i) {
    return 380.0 + 10.0 * i;
}
// A smooth rise from 0 to 1 around the centre.
double Step(double nm, double centre, double width) {
    // Gives 0.5 at the centre and about 0.73 one width above it, so a smaller width makes a
    // steeper edge.
    return 1.0 / (1.0 + std::exp(-(nm - centre) / width));
}
// A bell curve that is 1 at the centre and about 0.61 one sigma to either side.
double Bump(double nm, double centre, double sigma) {
    return std::exp(-0.5 * (nm - centre) * (nm - centre) / (sigma * sigma));
}

Sample Make(const std::string& name, const std::function<double(double)>& curve) {
    Sample s{name, {}, {}};
    for (int i = 0; i < SpectrumPoints; ++i) {
        const double nm = Nm(i);
        // The lower limit keeps reflectance above zero, which the logarithm and the division by r
        // in SpectrumValues rely on.
        s.reflectance[i] = std::clamp(curve(nm), 0.002, 1.0);
        // The standard: a little lighter and tilted towards the blue end, as a second batch of
        // the same colour would be.
        s.reference[i] =
            std::clamp(s.reflectance[i] * 1.02 + 0.006 * (555.0 - nm) / 175.0, 0.002, 1.0);
    }
    return s;
}

const std::vector<Sample>& Samples() {
    // The order decides which measurement number gets which sample. Being static, the vector
    // outlives the references that SampleOf hands out.
    static const std::vector<Sample> samples = {
        Make("white tile", [](double nm) { return 0.82 + 0.07 * Step(nm, 420, 15); }),
        Make("red", [](double nm) { return 0.05 + 0.67 * Step(nm, 600, 12); }),
        Make("green", [](double nm) { return 0.06 + 0.42 * Bump(nm, 530, 35); }),
        Make("blue",
             [](double nm) { return 0.05 + 0.45 * Bump(nm, 450, 35) + 0.04 * Step(nm, 690, 15); }),
        Make("yellow", [](double nm) { return 0.08 + 0.77 * Step(nm, 500, 12); }),
        Make("pastel pink",
             [](double nm) { return 0.62 - 0.14 * Bump(nm, 540, 40) + 0.16 * Step(nm, 600, 20); }),
        Make("pastel blue",
             [](double nm) { return 0.58 + 0.22 * Bump(nm, 460, 50) - 0.14 * Step(nm, 580, 30); }),
        Make("mid grey", [](double) { return 0.19; }),
        Make("black", [](double nm) { return 0.025 + 0.005 * Step(nm, 650, 40); }),
    };
    return samples;
}

// The CIE lightness function: a cube root, with a straight line for small ratios. Both branches
// give 6/29 at t = e, so there is no jump, and F(0) = 16/116 makes L zero for black.
double F(double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

struct Lab {
    double L, a, b;
};
// A neutral sample's a and b are rounding noise: zero, so that it types 0.00 and hue 0.
double Clean(double value) {
    return std::fabs(value) < 1e-9 ? 0.0 : value;
}

Lab ToLab(const Tristimulus& c) {
    const Tristimulus n = WhitePoint();
    const double fx = F(c.X / n.X), fy = F(c.Y / n.Y), fz = F(c.Z / n.Z);
    return {116.0 * fy - 16.0, Clean(500.0 * (fx - fy)), Clean(200.0 * (fy - fz))};
}
// Returns u* and v* in the a and b fields, so that Polar and DeltaE76 work on CIELUV as they do on
// CIELAB.
Lab ToLuv(const Tristimulus& c) {
    const Tristimulus n = WhitePoint();
    const auto uv = [](const Tristimulus& t, double& u, double& v) {
        const double d = t.X + 15.0 * t.Y + 3.0 * t.Z;
        // Black has no chromaticity to divide out. Zero will do here, because L is then 0 too and
        // cancels the colour terms.
        u = d > 0 ? 4.0 * t.X / d : 0;
        v = d > 0 ? 9.0 * t.Y / d : 0;
    };
    double u = 0, v = 0, un = 0, vn = 0;
    uv(c, u, v);
    uv(n, un, vn);
    const double L = 116.0 * F(c.Y / n.Y) - 16.0;
    return {L, Clean(13.0 * L * (u - un)), Clean(13.0 * L * (v - vn))};
}
// Chroma and hue angle in degrees, 0 to 360.
void Polar(double a, double b, double& c, double& h) {
    c = std::hypot(a, b);
    // The result of atan2 lies between -180 and 180, so negative angles move up a turn: a = 0, b =
    // -1 gives -90 and then 270. A neutral colour with both at zero gets hue 0.
    h = std::atan2(b, a) * 180.0 / Pi;
    if (h < 0)
        h += 360.0;
}

void Chromaticity(const Tristimulus& c, double& x, double& y) {
    const double sum = c.X + c.Y + c.Z;
    x = sum > 0 ? c.X / sum : 0;
    y = sum > 0 ? c.Y / sum : 0;
}

// Dominant wavelength (negative: the complementary one, for purples) and excitation purity in
// per cent, from where the line from white through the colour meets the spectrum locus or the
// purple line.
void Helmholtz(const Tristimulus& c, double& wavelength, double& purity) {
    double xn = 0, yn = 0, x = 0, y = 0;
    Chromaticity(WhitePoint(), xn, yn);
    Chromaticity(c, x, y);
    const double dx = x - xn, dy = y - yn;
    wavelength = 0;
    purity = 0;
    // A colour at the white point has no direction to follow, so wavelength and purity both stay
    // 0.
    if (std::hypot(dx, dy) < 1e-9)
        return;
    // Ahead of the colour the locus gives the dominant wavelength; where the line ahead meets
    // only the purple line, the locus behind white gives the complementary one.
    double ahead = 1e300, behind = 1e300, aheadNm = 0, behindNm = 0;
    for (int i = 0; i + 1 < SpectrumPoints; ++i) {
        const double s1 = cie::XBar[i] + cie::YBar[i] + cie::ZBar[i];
        const double s2 = cie::XBar[i + 1] + cie::YBar[i + 1] + cie::ZBar[i + 1];
        // Where the observer's sum is zero there is no chromaticity, and dividing by it would
        // spoil the crossing.
        if (s1 <= 0 || s2 <= 0)
            continue;
        const double x1 = cie::XBar[i] / s1, y1 = cie::YBar[i] / s1;
        const double x2 = cie::XBar[i + 1] / s2, y2 = cie::YBar[i + 1] / s2;
        // white + t (dx, dy) = p1 + u (p2 - p1)
        const double ex = x2 - x1, ey = y2 - y1;
        // Determinant of the two equations above. Near zero the segment runs parallel to the line,
        // or has no length, and there is no single crossing.
        const double det = -dx * ey + dy * ex;
        if (std::fabs(det) < 1e-12)
            continue;
        const double t = (-(x1 - xn) * ey + (y1 - yn) * ex) / det;
        const double u = (dx * (y1 - yn) - dy * (x1 - xn)) / det;
        // The line crosses this segment's extension, outside its two end points.
        if (u < 0 || u > 1)
            continue;
        // t counts in steps of the white-to-colour distance, and the nearest crossing wins. The
        // wavelength is interpolated along the segment: u = 0.3 on the one starting at 500 nm
        // gives 503 nm.
        if (t > 0 && t < ahead)
            ahead = t, aheadNm = Nm(i) + 10.0 * u;
        if (t < 0 && -t < behind)
            behind = -t, behindNm = Nm(i) + 10.0 * u;
    }
    if (ahead < 1e300) {
        wavelength = aheadNm;
        // The colour sits at t = 1 and the boundary at t = ahead, so a boundary twice as far out
        // as the colour means a purity of 50 per cent.
        purity = 100.0 / ahead;
    } else if (behind < 1e300) {
        wavelength = -behindNm;
        // Purity towards the purple line, the straight line joining the ends of the locus.
        const int last = SpectrumPoints - 1;
        const double s1 = cie::XBar[0] + cie::YBar[0] + cie::ZBar[0];
        const double s2 = cie::XBar[last] + cie::YBar[last] + cie::ZBar[last];
        const double x1 = cie::XBar[0] / s1, y1 = cie::YBar[0] / s1;
        const double ex = cie::XBar[last] / s2 - x1, ey = cie::YBar[last] / s2 - y1;
        const double det = -dx * ey + dy * ex;
        // The same solution for t as in the loop, now with the segment from the last locus point
        // to the first. u is not needed.
        const double t = std::fabs(det) < 1e-12 ? 0 : (-(x1 - xn) * ey + (y1 - yn) * ex) / det;
        purity = t > 0 ? 100.0 / t : 0;
    }
}

double SrgbChannel(double linear) {
    // Colours outside the sRGB gamut give linear values below 0 or above 1; they are cut to the
    // nearest limit, so the result stays within 0 to 255. A linear 0.18 comes out as 118.
    linear = std::clamp(linear, 0.0, 1.0);
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::round(255.0 * v);
}

// Writes to out only for a code it knows. Polar systems place chroma in out[1] and hue in out[2],
// an order DifferenceValues depends on.
bool Values(const Tristimulus& c, int system, double out[3]) {
    const Tristimulus n = WhitePoint();
    switch (system) {
    case 0: {
        Chromaticity(c, out[0], out[1]);
        out[2] = c.Y;
        return true;
    }
    case 1:
    case 11: {
        const Lab lab = ToLab(c);
        out[0] = lab.L, out[1] = lab.a, out[2] = lab.b;
        return true;
    }
    case 2:
    case 12: {
        const Lab lab = ToLab(c);
        out[0] = lab.L;
        Polar(lab.a, lab.b, out[1], out[2]);
        return true;
    }
    case 3: {
        const Lab luv = ToLuv(c);
        out[0] = luv.L, out[1] = luv.a, out[2] = luv.b;
        return true;
    }
    case 13: {
        const Lab luv = ToLuv(c);
        out[0] = luv.L;
        Polar(luv.a, luv.b, out[1], out[2]);
        return true;
    }
    case 4:
        out[0] = c.X, out[1] = c.Y, out[2] = c.Z;
        return true;
    case 5:
        // X and Z are rescaled to percentages of white. Y already is one, because XYZ gives white
        // a Y of 100.
        out[0] = 100.0 * c.X / n.X, out[1] = c.Y, out[2] = 100.0 * c.Z / n.Z;
        return true;
    case 6: {
        const double ka = 175.0 / 198.04 * (n.X + n.Y);
        const double kb = 70.0 / 218.11 * (n.Y + n.Z);
        // The floor keeps the divisions below finite for a black sample. A Y ratio of 0.25 gives a
        // root of 0.5 and so a lightness of 50.
        const double root = std::sqrt(std::max(c.Y / n.Y, 1e-9));
        out[0] = 100.0 * root;
        out[1] = ka * (c.X / n.X - c.Y / n.Y) / root;
        out[2] = kb * (c.Y / n.Y - c.Z / n.Z) / root;
        return true;
    }
    case 7:
        Helmholtz(c, out[0], out[1]);
        out[2] = c.Y;
        return true;
    case 99: {
        // The matrix expects white at Y = 1, not 100.
        const double X = c.X / 100.0, Y = c.Y / 100.0, Z = c.Z / 100.0;
        out[0] = SrgbChannel(3.2406 * X - 1.5372 * Y - 0.4986 * Z);
        out[1] = SrgbChannel(-0.9689 * X + 1.8758 * Y + 0.0415 * Z);
        out[2] = SrgbChannel(0.0557 * X - 0.2040 * Y + 1.0570 * Z);
        return true;
    }
    default:
        return false;
    }
}

double DeltaE76(const Lab& s, const Lab& r) {
    return std::sqrt((s.L - r.L) * (s.L - r.L) + (s.a - r.a) * (s.a - r.a) +
                     (s.b - r.b) * (s.b - r.b));
}

// CIE 1994 (graphic arts weights kL = 1) and CMC(2:1), against the reference.
double DeltaE94(const Lab& s, const Lab& r) {
    double cs = 0, hs = 0, cr = 0, hr = 0;
    Polar(s.a, s.b, cs, hs);
    Polar(r.a, r.b, cr, hr);
    const double dL = s.L - r.L, dC = cs - cr;
    // The squared hue difference is what lightness and chroma leave of the whole, which avoids
    // wrapping angles. Two colours of chroma 10 at hues 0 and 90 differ by 200 squared, all of it
    // hue. Rounding can push the rest slightly below zero, hence the max.
    const double dH2 = std::max(DeltaE76(s, r) * DeltaE76(s, r) - dL * dL - dC * dC, 0.0);
    // The weights grow with the reference's chroma, so swapping the arguments changes the result.
    // A reference chroma of 20 divides dC by 1.9 and dH by 1.3.
    const double sc = 1 + 0.045 * cr, sh = 1 + 0.015 * cr;
    return std::sqrt(dL * dL + (dC / sc) * (dC / sc) + dH2 / (sh * sh));
}
double DeltaECmc(const Lab& s, const Lab& r) {
    double cs = 0, hs = 0, cr = 0, hr = 0;
    Polar(s.a, s.b, cs, hs);
    Polar(r.a, r.b, cr, hr);
    const double dL = s.L - r.L, dC = cs - cr;
    const double dH2 = std::max(DeltaE76(s, r) * DeltaE76(s, r) - dL * dL - dC * dC, 0.0);
    const double sl = r.L < 16 ? 0.511 : 0.040975 * r.L / (1 + 0.01765 * r.L);
    const double sc = 0.0638 * cr / (1 + 0.0131 * cr) + 0.638;
    // The hue weight takes one of two cosine curves, chosen by the reference's hue angle in
    // degrees.
    const double t = (hr >= 164 && hr <= 345)
                         ? 0.56 + std::fabs(0.2 * std::cos((hr + 168) * Pi / 180))
                         : 0.36 + std::fabs(0.4 * std::cos((hr + 35) * Pi / 180));
    // f fades the hue term in with chroma. For a neutral reference it is 0, so sh equals sc and
    // the meaningless hue angle has no effect.
    const double f = std::sqrt(std::pow(cr, 4) / (std::pow(cr, 4) + 1900));
    const double sh = sc * (f * t + 1 - f);
    return std::sqrt((dL / (2 * sl)) * (dL / (2 * sl)) + (dC / sc) * (dC / sc) + dH2 / (sh * sh));
}

// Averages the points from one limit to the other, both included: 420 to 490 nm takes eight. A
// band holding no point gives 0.
double BandMean(const double* r, double from, double to) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < SpectrumPoints; ++i)
        if (Nm(i) >= from && Nm(i) <= to) {
            sum += r[i];
            ++count;
        }
    return count ? sum / count : 0;
}

} // namespace

int SampleCount() {
    return static_cast<int>(Samples().size());
}

const Sample& SampleOf(int measurementNumber) {
    const int count = SampleCount();
    // Wraps in both directions, since % keeps the sign of a negative number. With nine samples,
    // number 10 is the first again, 0 is the last and -1 the one before it.
    return Samples()[static_cast<std::size_t>(((measurementNumber - 1) % count + count) % count)];
}

// Sums light times reflectance times observer over the SpectrumPoints values that the array must
// hold. Dividing by k, the light's own Y, puts a perfect white at Y = 100.
Tristimulus XYZ(const double* reflectance) {
    double k = 0;
    for (int i = 0; i < SpectrumPoints; ++i)
        k += cie::D65[i] * cie::YBar[i];
    Tristimulus t;
    for (int i = 0; i < SpectrumPoints; ++i) {
        const double power = cie::D65[i] * reflectance[i] * 100.0 / k;
        t.X += power * cie::XBar[i];
        t.Y += power * cie::YBar[i];
        t.Z += power * cie::ZBar[i];
    }
    return t;
}

Tristimulus WhitePoint() {
    // Computed once from a reflectance of 1 throughout. XYZ must not call WhitePoint, or this
    // initialisation would enter itself.
    static const Tristimulus n = [] {
        double white[SpectrumPoints];
        std::fill(white, white + SpectrumPoints, 1.0);
        return XYZ(white);
    }();
    return n;
}

bool ColourValues(const double* reflectance, int system, float out[3]) {
    double v[3];
    if (!Values(XYZ(reflectance), system, v))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(v[i]);
    return true;
}

bool DifferenceValues(const Sample& sample, int system, float out[4]) {
    const Tristimulus s = XYZ(sample.reflectance);
    const Tristimulus r = XYZ(sample.reference);
    double vs[3], vr[3], d[3];
    if (!Values(s, system, vs) || !Values(r, system, vr))
        return false;
    for (int i = 0; i < 3; ++i)
        d[i] = vs[i] - vr[i];
    if (system == 2 || system == 12 || system == 13) {
        // dH: what of the whole difference the lightness and chroma leave, signed as the hue
        // angle turns.
        const Lab ls = system == 13 ? ToLuv(s) : ToLab(s);
        const Lab lr = system == 13 ? ToLuv(r) : ToLab(r);
        const double whole2 = DeltaE76(ls, lr) * DeltaE76(ls, lr);
        double turn = vs[2] - vr[2];
        // Takes the shorter way round the circle: sample 350 against reference 10 gives 340, which
        // becomes -20, so the hue difference is negative.
        turn = turn > 180 ? turn - 360 : turn < -180 ? turn + 360 : turn;
        // Replaces the difference in degrees by a distance in the same units as d[0] and d[1];
        // otherwise the length in out[3] would mix units.
        d[2] = (turn < 0 ? -1 : 1) * std::sqrt(std::max(whole2 - d[0] * d[0] - d[1] * d[1], 0.0));
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(d[i]);
    out[3] = static_cast<float>(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    return true;
}

bool IndexValue(const Sample& sample, int code, float& out) {
    const Tristimulus c = XYZ(sample.reflectance);
    const Tristimulus n = WhitePoint();
    double x = 0, y = 0, xn = 0, yn = 0;
    Chromaticity(c, x, y);
    Chromaticity(n, xn, yn);
    const Lab lab = ToLab(c);
    // The standard's colour, which only the difference codes 16 to 18 use.
    const Lab ref = ToLab(XYZ(sample.reference));
    double value = 0;
    switch (code) {
    case 0: // CIE whiteness
        value = c.Y + 800 * (xn - x) + 1700 * (yn - y);
        break;
    case 1: // ASTM E313 whiteness
        value = 3.388 * c.Z - 3 * c.Y;
        break;
    case 2: // Berger
        value = c.Y + 3.440 * c.Z - 3.895 * c.X;
        break;
    case 3: // Stensby
        value = lab.L - 3 * lab.b + 3 * lab.a;
        break;
    case 4: // R457 brightness
        value = 100 * BandMean(sample.reflectance, 420, 490);
        break;
    case 5: // ASTM E313 yellowness
        value = 100 * (1.2985 * c.X - 1.1335 * c.Z) / c.Y;
        break;
    case 6: // ASTM D1925 yellowness
        value = 100 * (1.28 * c.X - 1.06 * c.Z) / c.Y;
        break;
    case 7: // CIE tint
        value = 1000 * (xn - x) - 650 * (yn - y);
        break;
    case 16: // FMC II stands in as the plain CIELAB difference
        value = DeltaE76(lab, ref);
        break;
    case 17:
        // The reference goes second because the weights are taken from that argument.
        value = DeltaECmc(lab, ref);
        break;
    case 18:
        value = DeltaE94(lab, ref);
        break;
    default:
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

void Densities(const double* reflectance, float out[4]) {
    const auto density = [](double r) {
        // Reflectance 0.1 gives density 1. The floor caps the result at 4 and keeps the logarithm
        // away from zero.
        return static_cast<float>(-std::log10(std::max(r, 1e-4)));
    };
    out[0] = density(XYZ(reflectance).Y / 100.0);
    out[1] = density(BandMean(reflectance, 600, 700)); // cyan absorbs red
    out[2] = density(BandMean(reflectance, 500, 580)); // magenta absorbs green
    out[3] = density(BandMean(reflectance, 400, 490)); // yellow absorbs blue
}

bool SpectrumValues(const Sample& sample, int curve, float out[SpectrumPoints]) {
    for (int i = 0; i < SpectrumPoints; ++i) {
        const double r = sample.reflectance[i];
        switch (curve) {
        case 0:
            out[i] = static_cast<float>(r);
            break;
        case 1:
            out[i] = static_cast<float>(-std::log10(r));
            break;
        case 2:
            // The Kubelka-Munk ratio of absorption to scattering: a reflectance of 0.2 gives 0.64
            // / 0.4 = 1.6.
            out[i] = static_cast<float>((1 - r) * (1 - r) / (2 * r));
            break;
        case 3:
            out[i] = static_cast<float>(sample.reference[i]);
            break;
        default:
            // An unknown curve is refused in the first pass, before anything is written, so the
            // caller can try another with the same array.
            return false;
        }
    }
    return true;
}

} // namespace demo
