// The labels of a figure on paper, placed when the figure is done: each, in the order it was
// written, keeps clear of the labels placed before it, of every line, curve and black or
// hatched area drawn in the figure and of the figure's frame. A label that would touch any of
// them moves the least distance along its member that clears it, else across, else both; one
// moved further than its own height gets a thin leader line back to its point. The labels of a
// block (the values of one member end) move as one.
#pragma once

#include <cstddef>
#include <vector>

#include "output/drawings/drw_context.h"

// Opens a figure on paper: the labels written from now on are held until drw_figure_end; frame
// is the box (mm) they keep within.
void drw_figure_begin(DrwContext& c, const DrwLabelBox& frame);
// Places the held labels, prints them with their leader lines and closes the figure. Nothing
// when no figure is open.
void drw_figure_end(DrwContext& c);

// The blocks of a figure of from_blocks or more (0: 32) are placed on several threads at once,
// with the same result: threads, or when 0 as many as the process may run on (at most four: a
// figure's blocks wait for one another too much for more to help).
void drw_place_threads(int threads, size_t from_blocks);

// The labels written between these two calls move as one block; at is the point (model) they
// belong to, along the member's direction there (0 along x, 1 along y). Only on paper, inside an
// open figure; blocks do not nest.
void drw_block_begin(DrwContext& c, const DrwPoint& at, int along);
// The same with the point on paper (mm).
void drw_block_begin_paper(DrwContext& c, const PrnPoint& at, int along);
// A block written away from its point, which a leader line joins to the point wherever it is
// placed (unless a label placed before it stands over the point): the values of a member too
// short on paper to hold them at its ends.
void drw_block_begin_tied(DrwContext& c, const DrwPoint& at, int along);
void drw_block_end(DrwContext& c);

// What a label keeps clear of: the boxes placed, the strokes with their reach, the areas, and
// the frame it stays within. Of the boxes, those of the note of labels left out (also in boxes)
// are kept clear with the gaps between labels even by a label that touches, and by its leader.
struct DrwObstacles {
  std::vector<DrwLabelBox> boxes;
  std::vector<DrwLabelBox> notes;
  std::vector<DrwStroke> strokes;
  std::vector<std::vector<PrnPoint>> areas;
  DrwLabelBox frame;
};

// Whether the box comes nearer than reach to the segment a-b.
bool drw_box_near_segment(const DrwLabelBox& box, const PrnPoint& a, const PrnPoint& b, double reach);

// Where a block of labels went: clear of everything, touching the fewest within the frame, or
// nowhere within the frame but over another label.
enum class DrwFit { clear, touching, nowhere };

// The least move (mm) of a block of boxes that clears them of the obstacles: first along the
// direction (0 x, 1 y), then across, then both, each within its reach; from the point at, a
// move longer than leader (mm) must also leave a leader line free of the placed boxes (clear).
// When no move within reach clears the block, the nearest of those that keep it within the
// frame, off every placed label and a gap off every note, with no leader (when longer than
// leader) across a note, touching the fewest; of those touching no more whose leader keeps off
// every placed box when that one's does not and there are such (touching); when none does, offset 0, 0
// (nowhere). A move takes the block out of the frame only when its point (the member's) lies
// outside the frame: then the nearest move that touches the fewest, leaving the frame one touch.
DrwFit drw_clear_move(const DrwObstacles& o, const std::vector<DrwLabelBox>& block, int along, const PrnPoint& at,
                      double leader, PrnPoint* offset);

// The leader line from the point at to the nearest point of a box.
void drw_leader(const PrnPoint& at, const DrwLabelBox& box, PrnPoint out[2]);
