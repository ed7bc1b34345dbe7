/*
 * Turns control points into a smooth curve that can be read by distance or by parameter. Edits
 * made here set dirty_, and the next query rebuilds the cache: segments from world positions,
 * samples along them, then a tangent and an up for each sample. A query first finds a Location
 * (segment, t, sample and fraction), and Evaluate turns that into a Frame. The Locate functions
 * and Evaluate read the cache as it stands, so their callers run EnsureCache first.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace {

constexpr double kPointEpsilon = 1e-6;  // points closer than this count as one
constexpr double kLengthEpsilon = 1e-12;
constexpr int kMinSamplesPerSegment = 4;
constexpr int kMaxSamplesPerSegment = 10000;

// Divides the scale out of each column first, because quat_cast expects a pure rotation. A column
// of zero length is left alone to avoid dividing by zero.
glm::dquat RotationOf(const glm::mat4& m) {
    glm::dmat3 r{glm::mat3(m)};
    for (int c = 0; c < 3; ++c) {
        const double len = glm::length(r[c]);
        if (len > 0.0) r[c] /= len;
    }
    return glm::normalize(glm::quat_cast(r));
}

// Any unit vector at right angles to a unit vector.
glm::dvec3 AnyPerpendicular(const glm::dvec3& v) {
    // Picks an axis well away from v, so p cannot shrink towards zero: with |v.y| below 0.9, p is
    // at least about 0.43 long, and otherwise |v.z| is at most about 0.44.
    const glm::dvec3 other = std::abs(v.y) < 0.9 ? glm::dvec3(0.0, 1.0, 0.0) : glm::dvec3(0.0, 0.0, 1.0);
    const glm::dvec3 p = other - v * glm::dot(other, v);
    return glm::normalize(p);
}

// The part of `up` at right angles to `tangent`, unit length; false when up runs along the tangent.
bool Orthogonalize(const glm::dvec3& tangent, glm::dvec3& up) {
    const glm::dvec3 p = up - tangent * glm::dot(up, tangent);
    const double len = glm::length(p);
    // Returns before writing, so on failure up keeps its old value and the caller must choose a
    // fallback.
    if (len < 1e-9) return false;
    up = p / len;
    return true;
}

// Rodrigues' formula: axis must have unit length and angle is in radians. Turning (1, 0, 0) about
// (0, 0, 1) by pi/2 gives (0, 1, 0).
glm::dvec3 RotateAbout(const glm::dvec3& v, const glm::dvec3& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + glm::cross(axis, v) * s + axis * (glm::dot(axis, v) * (1.0 - c));
}

// Carries a frame's up from one sample to the next without twisting it (double reflection).
glm::dvec3 TransportUp(const Spline::Sample& from, const glm::dvec3& toPosition, const glm::dvec3& toTangent) {
    glm::dvec3 up = from.up;
    glm::dvec3 tangent = from.tangent;
    const glm::dvec3 v1 = toPosition - from.position;
    const double c1 = glm::dot(v1, v1);
    // The first reflection mirrors the frame in the plane halfway between the two positions.
    // Coinciding positions have no such plane, and c1 would divide by zero.
    if (c1 > kLengthEpsilon) {
        up -= v1 * (2.0 / c1 * glm::dot(v1, up));
        tangent -= v1 * (2.0 / c1 * glm::dot(v1, tangent));
    }
    const glm::dvec3 v2 = toTangent - tangent;
    const double c2 = glm::dot(v2, v2);
    // The second reflection takes the mirrored tangent onto toTangent and up along with it; two
    // reflections together make a rotation.
    if (c2 > kLengthEpsilon) up -= v2 * (2.0 / c2 * glm::dot(v2, up));
    if (!Orthogonalize(toTangent, up)) up = AnyPerpendicular(toTangent);
    return up;
}

} // namespace

// --- segment ---------------------------------------------------------------------------------

glm::dvec3 Spline::Segment::Position(double t) const {
    // Cubic Hermite form: t = 0 gives p1 and t = 1 gives p2. At t = 0.5 both points weigh 0.5, m1
    // weighs 0.125 and m2 weighs -0.125.
    const double t2 = t * t, t3 = t2 * t;
    return p1 * (2 * t3 - 3 * t2 + 1) + m1 * (t3 - 2 * t2 + t) + p2 * (-2 * t3 + 3 * t2) + m2 * (t3 - t2);
}

// Change per unit of t, not per unit of distance: m1 at t = 0 and m2 at t = 1. Its length is the
// speed that ArcLength integrates and LocateDistance divides by.
glm::dvec3 Spline::Segment::Derivative(double t) const {
    const double t2 = t * t;
    return p1 * (6 * t2 - 6 * t) + m1 * (3 * t2 - 4 * t + 1) + p2 * (-6 * t2 + 6 * t) + m2 * (3 * t2 - 2 * t);
}

// Feeds the curvature term of the Newton step in NearestParameter.
glm::dvec3 Spline::Segment::SecondDerivative(double t) const {
    return p1 * (12 * t - 6) + m1 * (6 * t - 4) + p2 * (-12 * t + 6) + m2 * (6 * t - 2);
}

double Spline::Segment::ArcLength(double t0, double t1) const {
    // Five-point Gauss-Legendre over the speed; exact enough for the short spans between samples.
    static constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                         0.9061798459386640};
    static constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                           0.2369268850561891, 0.2369268850561891};
    // Maps the nodes from [-1, 1] onto [t0, t1]: for 0.2 to 0.4, mid is 0.3 and half is 0.1. Ends
    // given in reverse make the result negative.
    const double half = 0.5 * (t1 - t0);
    const double mid = 0.5 * (t0 + t1);
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) sum += kWeights[i] * glm::length(Derivative(mid + half * kNodes[i]));
    return sum * half;
}

// --- editing ---------------------------------------------------------------------------------

Spline::Spline() = default;
Spline::~Spline() = default;

// On an empty spline this passes -1, which InsertAfter turns into place 0.
SplineControlPoint& Spline::Add() { return InsertAfter(Count() - 1); }

SplineControlPoint& Spline::Add(const glm::vec3& worldPosition) {
    SplineControlPoint& point = Add();
    point.SetPosition(worldPosition);
    return point;
}

SplineControlPoint& Spline::InsertAfter(int index) {
    // A negative index inserts at the front, and one past the last point appends.
    const int at = std::clamp(index + 1, 0, Count());
    auto point = std::make_unique<SplineControlPoint>(*this);
    if (!points_.empty()) {
        // The new point starts on the point before it, or on the old first point when it goes in
        // front. Until it is moved, the segment between the two has no length.
        const int neighbour = at > 0 ? at - 1 : 0;
        point->localPosition_ = points_[neighbour]->localPosition_;
    }
    // Taken before the move. The point itself lives on the heap, so this reference survives later
    // insertions and ends only when the point is destroyed.
    SplineControlPoint& ref = *point;
    points_.insert(points_.begin() + at, std::move(point));
    Renumber(at);
    dirty_ = true;
    return ref;
}

bool Spline::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    // Destroys the point, so references and pointers to it from Add or ControlPoint end here.
    points_.erase(points_.begin() + index);
    Renumber(index);
    dirty_ = true;
    return true;
}

void Spline::Clear() {
    points_.clear();
    dirty_ = true;
}

SplineControlPoint* Spline::ControlPoint(int index) {
    return index >= 0 && index < Count() ? points_[index].get() : nullptr;
}

const SplineControlPoint* Spline::ControlPoint(int index) const {
    return index >= 0 && index < Count() ? points_[index].get() : nullptr;
}

// Keeps index_ equal to the place in points_ after an insertion or removal; places before from
// have not shifted.
void Spline::Renumber(int from) {
    for (int i = from; i < Count(); ++i) points_[i]->index_ = i;
}

void Spline::SetLocalToWorld(const glm::mat4& localToWorld) {
    localToWorld_ = localToWorld;
    dirty_ = true;
}

void Spline::SetSampleSpacing(float spacing) {
    // The lower limit keeps zero and negative spacings out of the division in BuildSamples.
    sampleSpacing_ = std::max(spacing, 0.01f);
    dirty_ = true;
}

// Rebuilds even when dirty_ is not set, unlike EnsureCache.
void Spline::Refresh() { Rebuild(); }

// --- cache -----------------------------------------------------------------------------------

void Spline::EnsureCache() const {
    if (dirty_) Rebuild();
}

glm::dvec3 Spline::WorldPosition(int index) const {
    return glm::dvec3(localToWorld_ * glm::vec4(points_[index]->localPosition_, 1.0f));
}

glm::dquat Spline::WorldRotation(int index) const {
    // The point's own rotation applies first, then that of the spline. Scale in localToWorld_
    // moves the points but is left out here.
    return glm::normalize(RotationOf(localToWorld_) * glm::dquat(points_[index]->localRotation_));
}

// Each step reads what the one before it wrote, so the order is fixed. dirty_ is cleared last: if
// rebuilding a dirty cache throws, the next query tries again.
void Spline::Rebuild() const {
    BuildSegments();
    BuildSamples();
    BuildFrames();
    dirty_ = false;
}

void Spline::BuildSegments() const {
    const int n = Count();
    segments_.clear();
    // Empty segments_ is the sign for "no curve" that the later build steps and the queries test
    // for.
    if (n < 2) return;
    std::vector<glm::dvec3> p(n);
    for (int i = 0; i < n; ++i) p[i] = WorldPosition(i);
    auto apart = [](const glm::dvec3& a, const glm::dvec3& b) { return glm::length(a - b) > kPointEpsilon; };
    segments_.resize(n - 1);
    for (int k = 0; k + 1 < n; ++k) {
        Segment& s = segments_[k];
        s.p1 = p[k];
        s.p2 = p[k + 1];
        if (!apart(s.p1, s.p2)) continue; // a point given twice: a segment of no length that stays put
        // Missing or coincident neighbours are replaced by mirror images, so the ends run straight.
        const glm::dvec3 p0 = (k > 0 && apart(p[k - 1], s.p1)) ? p[k - 1] : 2.0 * s.p1 - s.p2;
        const glm::dvec3 p3 = (k + 2 < n && apart(p[k + 2], s.p2)) ? p[k + 2] : 2.0 * s.p2 - s.p1;
        // Centripetal knot spacing: square roots of the chord lengths.
        const double d1 = std::sqrt(glm::length(s.p2 - s.p1));
        double d0 = std::sqrt(glm::length(s.p1 - p0));
        double d2 = std::sqrt(glm::length(p3 - s.p2));
        if (d0 < 1e-9) d0 = d1;
        if (d2 < 1e-9) d2 = d1;
        // The differences give a slope per knot unit, and the final d1 makes it a slope per unit
        // of t. With two points at 0 and 10 on an axis, p0 is -10, p3 is 20 and both tangents come
        // out as 10: a straight, even run.
        s.m1 = ((s.p1 - p0) / d0 - (s.p2 - p0) / (d0 + d1) + (s.p2 - s.p1) / d1) * d1;
        s.m2 = ((s.p2 - s.p1) / d1 - (p3 - s.p1) / (d1 + d2) + (p3 - s.p2) / d2) * d1;
    }
}

void Spline::BuildSamples() const {
    const int n = Count();
    samples_.clear();
    pointDistances_.assign(n, 0.0);
    // Without segments one sample is still stored, so samples_ is never empty after a build;
    // Length and Evaluate depend on that. Its frame takes z as forward and y as up, from the lone
    // point's rotation or, without points, from the spline's transform.
    if (segments_.empty()) {
        Sample only;
        if (n == 1) {
            only.position = WorldPosition(0);
            const glm::dquat r = WorldRotation(0);
            only.tangent = r * glm::dvec3(0.0, 0.0, 1.0);
            only.up = r * glm::dvec3(0.0, 1.0, 0.0);
        } else {
            only.position = glm::dvec3(localToWorld_ * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            const glm::dquat r = RotationOf(localToWorld_);
            only.tangent = r * glm::dvec3(0.0, 0.0, 1.0);
            only.up = r * glm::dvec3(0.0, 1.0, 0.0);
        }
        samples_.push_back(only);
        return;
    }
    double distance = 0.0;
    for (int k = 0; k < static_cast<int>(segments_.size()); ++k) {
        Segment& s = segments_[k];
        const double chord = glm::length(s.p2 - s.p1);
        // The chord alone falls short on a strongly bent segment. With a chord of 4, tangents of
        // length 10 and 6 and a spacing of 0.5, guess is 8 and the segment gets 16 samples.
        const double guess = std::max(chord, 0.5 * (glm::length(s.m1) + glm::length(s.m2)));
        // A segment of no length still gets one sample, so its start point has a sample of its own
        // to anchor.
        int count = 1;
        if (chord > kPointEpsilon) {
            const double wanted = std::ceil(guess / sampleSpacing_);
            // Clamped while still a double, because casting a value beyond the range of int is
            // undefined.
            count = static_cast<int>(std::clamp(wanted, double(kMinSamplesPerSegment), double(kMaxSamplesPerSegment)));
        }
        s.firstSample = static_cast<int>(samples_.size());
        s.sampleCount = count;
        s.startDistance = distance;
        pointDistances_[k] = distance;
        // Stops short of t = 1: that point is the next segment's first sample, or the closing
        // sample after the loop, so a shared point is stored once.
        for (int j = 0; j < count; ++j) {
            const double t = double(j) / count;
            // Adding up span by span keeps distances in rising or equal order, which the binary
            // search in LocateDistance needs.
            if (j > 0) distance += s.ArcLength(double(j - 1) / count, t);
            Sample sample;
            sample.segment = k;
            sample.t = t;
            sample.distance = distance;
            sample.position = s.Position(t);
            sample.tangent = s.Derivative(t);
            samples_.push_back(sample);
        }
        // The loop ended at (count - 1) / count; this adds the stretch that remains to the
        // segment's end.
        distance += s.ArcLength(double(count - 1) / count, 1.0);
        s.length = distance - s.startDistance;
    }
    // The closing sample gives each sample before it a successor, so the queries can read
    // samples_[i + 1] up to the last span.
    Sample last;
    last.segment = static_cast<int>(segments_.size()) - 1;
    last.t = 1.0;
    last.distance = distance;
    last.position = segments_.back().Position(1.0);
    last.tangent = segments_.back().Derivative(1.0);
    samples_.push_back(last);
    pointDistances_[n - 1] = distance;
}

void Spline::BuildFrames() const {
    const int count = static_cast<int>(samples_.size());
    if (segments_.empty()) return; // the single sample already has its frame
    // Tangents: unit length; where the curve stands still (coincident points) borrow a neighbour's.
    std::vector<bool> valid(count);
    int firstValid = -1;
    for (int i = 0; i < count; ++i) {
        const double len = glm::length(samples_[i].tangent);
        valid[i] = len > kLengthEpsilon;
        if (valid[i]) {
            samples_[i].tangent /= len;
            if (firstValid < 0) firstValid = i;
        }
    }
    const glm::dvec3 fallback =
        firstValid >= 0 ? samples_[firstValid].tangent : WorldRotation(0) * glm::dvec3(0.0, 0.0, 1.0);
    // Samples before the first valid tangent borrow the fallback; later ones take the nearest
    // valid tangent behind them.
    glm::dvec3 previous = fallback;
    for (int i = 0; i < count; ++i) {
        if (valid[i]) previous = samples_[i].tangent;
        else samples_[i].tangent = previous;
    }

    // The up each anchor asks for, by sample index; the first point always anchors the frame.
    const int n = Count();
    std::vector<int> anchorOfSample(count, -1);
    for (int k = 0; k < n; ++k) {
        if (k > 0 && !points_[k]->orientationAnchor_) continue;
        // The last point starts no segment, so it maps to the closing sample. Since each segment
        // holds at least one sample, no two points claim the same entry.
        const int sample = k < n - 1 ? segments_[k].firstSample : count - 1;
        anchorOfSample[sample] = k;
    }
    // Call this only for a sample that has an anchor, as the entry is used as a point index. It
    // returns false when the point's up runs along the curve.
    auto anchorUp = [&](int sample, glm::dvec3& up) {
        up = WorldRotation(anchorOfSample[sample]) * glm::dvec3(0.0, 1.0, 0.0);
        return Orthogonalize(samples_[sample].tangent, up);
    };

    glm::dvec3 up;
    // The first sample must get some up, because those after it are carried on from it.
    if (!anchorUp(0, up)) up = AnyPerpendicular(samples_[0].tangent);
    samples_[0].up = up;
    int lastAnchor = 0;
    for (int i = 1; i < count; ++i) {
        // Reads the final up of the sample before, so an anchor's correction carries on into the
        // next stretch.
        samples_[i].up = TransportUp(samples_[i - 1], samples_[i].position, samples_[i].tangent);
        glm::dvec3 target;
        // An anchor whose up runs along the tangent is passed over. lastAnchor then stays put, and
        // the next usable anchor spreads its twist over the longer stretch.
        if (anchorOfSample[i] < 0 || !anchorUp(i, target)) continue;
        // Spread the twist between the carried up and the anchor's up over the stretch since the last anchor.
        const glm::dvec3& carried = samples_[i].up;
        // Signed angle about the tangent, between -pi and pi, so the twist goes the shorter way
        // round.
        const double angle =
            std::atan2(glm::dot(glm::cross(carried, target), samples_[i].tangent), glm::dot(carried, target));
        const double span = samples_[i].distance - samples_[lastAnchor].distance;
        // Starts after lastAnchor, whose up is settled. With an angle of 90 degrees over a span of
        // 8, a sample 2 beyond the last anchor turns by 22.5 degrees.
        for (int j = lastAnchor + 1; j < i; ++j) {
            // A stretch of no length has no distances to divide by, so the twist is shared out by
            // sample index.
            const double f = span > kLengthEpsilon ? (samples_[j].distance - samples_[lastAnchor].distance) / span
                                                   : double(j - lastAnchor) / (i - lastAnchor);
            glm::dvec3 twisted = RotateAbout(samples_[j].up, samples_[j].tangent, angle * f);
            if (Orthogonalize(samples_[j].tangent, twisted)) samples_[j].up = twisted;
        }
        // carried refers to this same field, so it is overwritten only after the angle has been
        // taken from it.
        samples_[i].up = target;
        lastAnchor = i;
    }
}

// --- queries ---------------------------------------------------------------------------------

const std::vector<Spline::Sample>& Spline::Samples() const {
    // The reference returned is to the cache itself, so iterators and element references taken
    // from it do not outlast the next rebuild.
    EnsureCache();
    return samples_;
}

float Spline::Length() const {
    EnsureCache();
    return static_cast<float>(samples_.back().distance);
}

float Spline::ControlPointDistance(int index) const {
    EnsureCache();
    if (index < 0 || index >= Count()) return 0.0f;
    return static_cast<float>(pointDistances_[index]);
}

float Spline::SegmentLength(int index) const {
    EnsureCache();
    if (index < 0 || index >= static_cast<int>(segments_.size())) return 0.0f;
    return static_cast<float>(segments_[index].length);
}

// Finds the pair of samples around the distance, guesses t in proportion between them and refines
// it by Newton steps on arc length. Distances beyond the curve are held at its ends.
Spline::Location Spline::LocateDistance(double distance) const {
    Location at;
    if (segments_.empty()) {
        at.segment = -1;
        return at;
    }
    const double total = samples_.back().distance;
    if (!(distance > 0.0)) distance = 0.0; // also NaN
    if (distance > total) distance = total;
    // Finds the first sample beyond the distance; the one before it opens the span. Among samples
    // at equal distances this settles on the last, stepping over segments of no length.
    auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                               [](double d, const Sample& s) { return d < s.distance; });
    int i = static_cast<int>(it - samples_.begin()) - 1;
    // At full length the search runs off the end. With samples at 0, 2 and 4 and a distance of 4,
    // i is 2 and becomes 1, so i + 1 stays valid.
    i = std::clamp(i, 0, static_cast<int>(samples_.size()) - 2);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    const Segment& seg = segments_[a.segment];
    const double ta = a.t;
    // When b opens the next segment its own t is 0, but seen from a's segment that point is t = 1.
    const double tb = b.segment == a.segment ? b.t : 1.0;
    at.segment = a.segment;
    at.sample = i;
    const double span = b.distance - a.distance;
    if (span <= kLengthEpsilon) {
        at.t = ta;
        return at;
    }
    // The share of the span by distance, which Evaluate later uses to blend the two ups.
    at.fraction = (distance - a.distance) / span;
    double t = ta + (tb - ta) * at.fraction;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const double speed = glm::length(seg.Derivative(t));
        // Where the curve stands still the division below would fail, so the current t is kept.
        if (speed <= kLengthEpsilon) break;
        const double error = a.distance + seg.ArcLength(ta, t) - distance;
        // error is how far t lies past the wanted distance, and dividing by speed turns it into a
        // change of t. The clamp keeps t between the same two samples that sample and fraction
        // describe.
        t = std::clamp(t - error / speed, ta, tb);
        if (std::abs(error) < 1e-9) break;
    }
    at.t = t;
    return at;
}

Spline::Location Spline::LocateParameter(double parameter) const {
    Location at;
    if (segments_.empty()) {
        at.segment = -1;
        return at;
    }
    if (!(parameter > 0.0)) parameter = 0.0;
    if (parameter > 1.0) parameter = 1.0;
    const int segmentCount = static_cast<int>(segments_.size());
    // Each segment takes an equal share of the parameter, whatever its length: with 4 segments,
    // 0.6 gives x = 2.4, so segment 2 at t = 0.4.
    const double x = parameter * segmentCount;
    // A parameter of 1 would name a segment past the end; the min makes it the last segment at t =
    // 1.
    const int k = std::min(static_cast<int>(x), segmentCount - 1);
    const Segment& seg = segments_[k];
    at.segment = k;
    at.t = std::clamp(x - k, 0.0, 1.0);
    // Samples lie evenly in t, so no search is needed: with 4 samples, t = 0.4 falls after sample
    // 1. The min catches t = 1.
    const int j = std::min(static_cast<int>(at.t * seg.sampleCount), seg.sampleCount - 1);
    at.sample = seg.firstSample + j;
    const Sample& a = samples_[at.sample];
    const double span = samples_[at.sample + 1].distance - a.distance;
    // Measured by distance, as in LocateDistance, so both kinds of query blend the ups alike. The
    // clamp takes off rounding beyond the ends.
    at.fraction = span > kLengthEpsilon ? std::clamp(seg.ArcLength(a.t, at.t) / span, 0.0, 1.0) : 0.0;
    return at;
}

Spline::Frame Spline::Evaluate(const Location& at) const {
    Frame frame;
    // A negative segment means there is no curve, and the single stored sample is the whole
    // answer.
    if (at.segment < 0) {
        frame.position = samples_[0].position;
        frame.tangent = samples_[0].tangent;
        frame.up = samples_[0].up;
        return frame;
    }
    const Segment& seg = segments_[at.segment];
    const Sample& a = samples_[at.sample];
    const Sample& b = samples_[at.sample + 1];
    // Position comes from the curve itself, not from a blend of samples, so sample spacing does
    // not flatten it.
    frame.position = seg.Position(at.t);
    const glm::dvec3 derivative = seg.Derivative(at.t);
    const double speed = glm::length(derivative);
    if (speed > kLengthEpsilon) {
        frame.tangent = derivative / speed;
    } else {
        // With no speed there is no direction to take, so the sample tangents that BuildFrames
        // filled in are blended. Opposite tangents can cancel out, and then a's is used.
        const glm::dvec3 blend = a.tangent * (1.0 - at.fraction) + b.tangent * at.fraction;
        frame.tangent = glm::length(blend) > kLengthEpsilon ? glm::normalize(blend) : a.tangent;
    }
    frame.up = a.up * (1.0 - at.fraction) + b.up * at.fraction;
    // A blend of two ups is neither unit length nor quite square to the tangent. If nothing usable
    // remains, a's up is tried, then any perpendicular, so the frame always gets an up.
    if (!Orthogonalize(frame.tangent, frame.up)) {
        frame.up = a.up;
        if (!Orthogonalize(frame.tangent, frame.up)) frame.up = AnyPerpendicular(frame.tangent);
    }
    return frame;
}

double Spline::LocationToParameter(const Location& at) const {
    if (at.segment < 0) return 0.0;
    // Reverses the split in LocateParameter: segment 2 at t = 0.4 out of 4 segments gives 0.6.
    return (at.segment + at.t) / static_cast<double>(segments_.size());
}

double Spline::LocationToDistance(const Location& at) const {
    if (at.segment < 0) return 0.0;
    const Sample& a = samples_[at.sample];
    // Integrates only from the sample before, where the running distance is already known, so the
    // span stays short.
    return a.distance + segments_[at.segment].ArcLength(a.t, at.t);
}

// The rotation takes local x to right, y to up and z to the tangent; an up of (0, 1, 0) with a
// tangent of (0, 0, 1) gives the identity. up is derived again from right, so the three axes are
// square to each other.
glm::quat Spline::ToQuat(const Frame& frame) {
    const glm::dvec3 right = glm::cross(frame.up, frame.tangent);
    const glm::dvec3 up = glm::cross(frame.tangent, right);
    return glm::normalize(glm::quat(glm::quat_cast(glm::dmat3(right, up, frame.tangent))));
}

glm::vec3 Spline::PositionAtDistance(float distance) const {
    EnsureCache();
    return glm::vec3(Evaluate(LocateDistance(distance)).position);
}

glm::vec3 Spline::DirectionAtDistance(float distance) const {
    EnsureCache();
    return glm::vec3(Evaluate(LocateDistance(distance)).tangent);
}

glm::vec3 Spline::UpAtDistance(float distance) const {
    EnsureCache();
    return glm::vec3(Evaluate(LocateDistance(distance)).up);
}

glm::quat Spline::OrientationAtDistance(float distance) const {
    EnsureCache();
    return ToQuat(Evaluate(LocateDistance(distance)));
}

SplinePose Spline::PoseAtDistance(float distance) const {
    EnsureCache();
    // One lookup serves both position and orientation, so the two describe the same spot.
    const Frame frame = Evaluate(LocateDistance(distance));
    return SplinePose{glm::vec3(frame.position), ToQuat(frame)};
}

glm::vec3 Spline::PositionAt(float parameter) const {
    EnsureCache();
    return glm::vec3(Evaluate(LocateParameter(parameter)).position);
}

glm::vec3 Spline::DirectionAt(float parameter) const {
    EnsureCache();
    return glm::vec3(Evaluate(LocateParameter(parameter)).tangent);
}

glm::quat Spline::OrientationAt(float parameter) const {
    EnsureCache();
    return ToQuat(Evaluate(LocateParameter(parameter)));
}

SplinePose Spline::PoseAt(float parameter) const {
    EnsureCache();
    const Frame frame = Evaluate(LocateParameter(parameter));
    return SplinePose{glm::vec3(frame.position), ToQuat(frame)};
}

float Spline::DistanceToParameter(float distance) const {
    EnsureCache();
    // Not proportional to distance: with segments 2 and 8 long, a distance of 2 maps to a
    // parameter of 0.5.
    return static_cast<float>(LocationToParameter(LocateDistance(distance)));
}

float Spline::ParameterToDistance(float parameter) const {
    EnsureCache();
    return static_cast<float>(LocationToDistance(LocateParameter(parameter)));
}

float Spline::NearestParameter(const glm::vec3& worldPosition) const {
    EnsureCache();
    if (segments_.empty()) return 0.0f;
    const glm::dvec3 x(worldPosition);
    // Nearest chord of the cached polyline first, then a few Newton steps on the curve itself.
    double best = std::numeric_limits<double>::infinity();
    int bestSample = 0;
    double bestU = 0.0;
    for (int i = 0; i + 1 < static_cast<int>(samples_.size()); ++i) {
        const glm::dvec3& a = samples_[i].position;
        const glm::dvec3 ab = samples_[i + 1].position - a;
        const double len2 = glm::dot(ab, ab);
        // Projects x onto the chord and holds it between the ends; a chord of no length counts as
        // its start point.
        const double u = len2 > kLengthEpsilon ? std::clamp(glm::dot(x - a, ab) / len2, 0.0, 1.0) : 0.0;
        const glm::dvec3 d = a + ab * u - x;
        const double dist2 = glm::dot(d, d);
        // Strictly less, so of equally near stretches the one earliest on the curve wins.
        if (dist2 < best) {
            best = dist2;
            bestSample = i;
            bestU = u;
        }
    }
    const Sample& a = samples_[bestSample];
    const Sample& b = samples_[bestSample + 1];
    const Segment& seg = segments_[a.segment];
    const double tb = b.segment == a.segment ? b.t : 1.0;
    // The share along the chord serves as the first guess for t on the curve.
    double t = a.t + (tb - a.t) * bestU;
    glm::dvec3 offset = seg.Position(t) - x;
    double dist2 = glm::dot(offset, offset);
    for (int iteration = 0; iteration < 4; ++iteration) {
        const glm::dvec3 d1 = seg.Derivative(t);
        const double slope = glm::dot(offset, d1);
        // slope and curvature are half the first and second derivatives of the squared distance;
        // the halves cancel in the quotient.
        const double curvature = glm::dot(d1, d1) + glm::dot(offset, seg.SecondDerivative(t));
        // Without positive curvature the step could head for the farthest point instead of the
        // nearest.
        if (curvature <= kLengthEpsilon) break;
        // Held within this segment, since seg cannot describe its neighbours.
        const double next = std::clamp(t - slope / curvature, 0.0, 1.0);
        const glm::dvec3 nextOffset = seg.Position(next) - x;
        const double nextDist2 = glm::dot(nextOffset, nextOffset);
        // A step that comes no closer is dropped, so the result is never farther away than the
        // first guess.
        if (nextDist2 >= dist2) break;
        t = next;
        offset = nextOffset;
        dist2 = nextDist2;
    }
    return static_cast<float>((a.segment + t) / static_cast<double>(segments_.size()));
}

// The parameter is the link between the two steps, and without segments both of them give 0.
float Spline::NearestDistance(const glm::vec3& worldPosition) const {
    return ParameterToDistance(NearestParameter(worldPosition));
}
