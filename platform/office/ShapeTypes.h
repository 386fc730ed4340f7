#pragma once
// Inside the office layer only: the shapes of a text document or a sheet, what kind of
// drawing shape a shape is, as the Office object model numbers the kinds, and the font of a
// shape's or a cell's text.
#include "platform/office/UnoStrings.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/uno/XInterface.hpp>

namespace office {

// The shape type a sheet's shape list gives a cell's note: the note's own service.
inline constexpr char kCellNoteType[] = "com.sun.star.sheet.CellAnnotation";

// The shapes of the one drawing page of a text document or of a sheet.
Reference<css::container::XIndexAccess> DrawPageShapesOf(const Reference<css::uno::XInterface>& owner);

// The UNO shape type of a drawing shape; empty for an object that is none.
rtl::OUString ShapeTypeOf(const Reference<css::uno::XInterface>& shape);

// The Office type code of a drawing shape, from its UNO shape type (read from the shape, or
// given as read already).
int TypeCodeOf(const Reference<css::uno::XInterface>& shape);
int TypeCodeOfShapeType(const QString& type, const Reference<css::uno::XInterface>& shape);
// Gives a text (a shape, a cell, a range) the font, Western and Asian (in one call where the
// text takes both at once).
void SetFont(const Reference<css::uno::XInterface>& object, const QString& fontName);

}  // namespace office
