#pragma once
// Paints the viewers' drawing lists with Qt: into the pin image and onto the
// About panel. Texts use the painter's current font.

#include <QImage>
#include <QPainter>
#include <vector>

#include "viewers/drawing.h"

namespace owlet {

void PaintDrawing(QPainter& painter, const std::vector<DrawOp>& ops);

// A picture of the given size with the drawing painted on white.
QImage RenderDrawing(const std::vector<DrawOp>& ops, int width, int height);

}  // namespace owlet
