#pragma once
// Art recipes: the pictures, sprite sets and sounds of one pack, drawn by code.
//
// An "art.txt" is read statement by statement ("#" starts a comment line):
//   img N NAME W H           starts image N (NAME.png); the drawing lines below go into it
//     fill C | rect X Y W H C | frame X Y W H C | oval X Y W H C | diamond X Y W H C
//     iso X Y W H D TOP SIDE          a box on the map's diamond: top W x H, sides D high
//     text X Y S C WORD               capitals, digits and a few signs, 3 x 5 cells scaled S
//                                     ("~" is the yen sign)
//     digits X Y CW CH C              the glyphs 0-9 in cells CW x CH, left to right
//     glyphs X Y CW CH C CHARS [EDGE] a digit set: 5 x 7 glyphs (0-9 , P ~ + - x W M Y % / and
//                                     "_" for an empty cell) in cells of at least 6 x 8, with
//                                     EDGE a one-pixel shadow below and right of each
//     label X Y SIZE C EDGE ALIGN TEXT   the text in the game's font at SIZE pixels, its top at Y,
//                                     X its left, middle or right (ALIGN l, c, r; "lb", "cb", "rb"
//                                     bold), EDGE a colour for a one-pixel outline or "-"; a label
//                                     that leaves its picture is an error
//     ja | en | both                  the lines after it draw only the Japanese picture, only the
//                                     English one (stored as English.lproj/NAME.png, which the game
//                                     finds first when it runs in English), or both again; the
//                                     English picture starts as the picture drawn so far
//     person X Y FACING POSE STEP BODY HAIR SKIN   a 16 x 24 person drawn in the cell at X Y
//     personsheet BODY HAIR SKIN      the whole 256 x 192 person sheet (see below)
//     fightersheet BODY HAIR SKIN     a 256 x 480 sheet of twice-size fighters (rows = base set / 2)
//   fightersets FIRST IMG       the twenty sets of one battle character (even right, odd left)
//   Map chips are 240 x 80: four 60 x 80 frames, one per facing, the cell's diamond at the bottom:
//     floor4 C RIM                    the same floor in every frame
//     wall4 EDGE H C                  a wall on the diamond's edge (turning with the frame)
//     machine4 H TOP SIDE SCREEN L    a machine of height H facing the frame's way, letter L
//   seb N NAME               starts sprite set N; then
//     grid IMG X Y CW CH COLS COUNT AX AY   COUNT frames, frame f is cell f of a COLS-wide grid
//     key ...                              a sprite-set writer key line (frames from "frames")
//     frames K
//   posesets FIRST IMG ROW...   for each row of a person sheet four sets, one per facing
//   poseset N IMG ROW FACING    one set of four frames
//   snd N NAME RECIPE           sound N, an Ogg synthesiser recipe
//   blank FROM TO W H C         a placeholder image at every index of FROM..TO still free
//   blankseb FROM TO IMG        a one-frame set of image IMG at every free set index
// Colours are AARRGGBB. A person sheet has 16 x 24 cells: column = facing x 4 + step, row =
// pose (0 walk, 1 sit, 2 stand, 3 cheer, 4 glad, 5 sad, 6 very sad, 7 hand up).

#include <string>

#include "Content.h"

namespace content {

/// Draws `recipe` into `files` (png, seb, the lists img.inf, seb.inf, snd.inf, and the sound
/// recipes as NAME.ogg.txt) and fills `index`.
void RenderArt(const std::string& recipe, const std::string& where, Files& files, PackIndex& index);

/// Every picture of a pack on one sheet, in index order, each under its index (for looking at a
/// pack while changing it); with `english`, the English pictures where the languages differ.
std::vector<uint8_t> ContactSheet(const Files& files, const PackIndex& index, bool english = false);

}  // namespace content
