/*
 * Holds the main window's form as constant data, without logic. The window's constructor walks the
 * rows from first to last and makes a control from each, so moving a row changes both the order of
 * creation and the focus chain.
 */
#include "window/WindowLayout.h"

namespace parvelin {
namespace {

using K = ControlKind;
using Q = Quantity;

// Filler for the column that does not apply to a row.
constexpr RunId NoRun = RunId::Line;
// Both fillers are real enum values, so comparing with them proves nothing: LineButt truly means
// RunId::Line and noisetxt truly means Quantity::Noise. Kind tells whether the column applies.
constexpr Quantity NoQuantity = Quantity::Noise;

}  // namespace

// A group box must stand before the rows naming it as Parent, since the window looks it up among
// the controls already made. Its children are placed from its client corner: ReTxt at 22, 7 in
// GroupBox1 at 346, 260 lands at 346 + 2 + 22 = 370 and 260 + 16 + 7 = 283 on the form. Buttons
// leave Caption empty because their text comes from the run table.
const ControlEntry WindowControls[WindowControlCount] = {
    {"LineButt", K::Button, "", "", {8, 46, 257, 25}, RunId::Line, NoQuantity},
    {"distexpTxt", K::Edit, "", "Alpha (distance exp)", {392, 24, 212, 21}, NoRun, Q::Alpha},
    {"XweightTxt", K::Edit, "", "sx", {392, 64, 212, 21}, NoRun, Q::SX},
    {"YweightTxt", K::Edit, "", "sy", {392, 97, 212, 21}, NoRun, Q::SY},
    {"noisetxt", K::Edit, "", "Add noise U[-a...a]:", {392, 128, 212, 21}, NoRun, Q::Noise},
    {"dcorrTxt", K::ResultEdit, "", "distCorr:", {392, 204, 212, 21}, NoRun, Q::DistCorr},
    {"scorrTxt", K::ResultEdit, "", "simCorr:", {392, 169, 212, 21}, NoRun, Q::SimCorr},
    {"MaxSxyChk", K::CheckBox, "", "Maximize simCorr with resppect to sx and sy", {8, 8, 232, 19}, NoRun, NoQuantity},
    {"Xbutt", K::Button, "", "", {8, 77, 257, 25}, RunId::XShape, NoQuantity},
    {"SineLineButt", K::Button, "", "", {8, 108, 257, 25}, RunId::SineLine, NoQuantity},
    {"RandBoxButt", K::Button, "", "", {8, 139, 257, 25}, RunId::RandBox, NoQuantity},
    {"CircleButt", K::Button, "", "", {8, 170, 257, 25}, RunId::Circle, NoQuantity},
    {"ParaboloidButt", K::Button, "", "", {8, 201, 257, 25}, RunId::Paraboloid, NoQuantity},
    {"CmplxLinButt", K::Button, "", "", {8, 260, 257, 25}, RunId::CmplxLin, NoQuantity},
    {"GroupBox1", K::GroupBox, "", "Cmplx regression coefficient", {346, 260, 258, 56}, NoRun, NoQuantity},
    {"ReTxt", K::Edit, "GroupBox1", "Re", {22, 7, 89, 21}, NoRun, Q::Re},
    {"ImTxt", K::Edit, "GroupBox1", "Im", {150, 7, 89, 21}, NoRun, Q::Im},
    {"GroupBox2", K::GroupBox, "", "simCoh", {297, 332, 359, 56}, NoRun, NoQuantity},
    {"totsimtxt", K::ResultEdit, "GroupBox2", "Tot", {27, 7, 89, 21}, NoRun, Q::SimCohTot},
    {"resimtxt", K::ResultEdit, "GroupBox2", "Re", {139, 7, 89, 21}, NoRun, Q::SimCohRe},
    {"imsimtxt", K::ResultEdit, "GroupBox2", "Im", {251, 7, 89, 21}, NoRun, Q::SimCohIm},
    {"GroupBox3", K::GroupBox, "", "distCoh", {297, 404, 359, 56}, NoRun, NoQuantity},
    {"totdisttxt", K::ResultEdit, "GroupBox3", "Tot", {27, 7, 89, 21}, NoRun, Q::DistCohTot},
    {"redisttxt", K::ResultEdit, "GroupBox3", "Re", {139, 7, 89, 21}, NoRun, Q::DistCohRe},
    {"imdisttxt", K::ResultEdit, "GroupBox3", "Im", {251, 7, 89, 21}, NoRun, Q::DistCohIm},
    {"CmplxQuadButt", K::Button, "", "", {8, 291, 257, 25}, RunId::CmplxQuad, NoQuantity},
    {"CmplxSqrtButt", K::Button, "", "", {8, 322, 257, 25}, RunId::CmplxSqrt, NoQuantity},
    {"CmplxLogButt", K::Button, "", "", {8, 353, 257, 25}, RunId::CmplxLog, NoQuantity},
    {"Panel1", K::Panel, "", "", {8, 237, 648, 10}, NoRun, NoQuantity},
};

}  // namespace parvelin
