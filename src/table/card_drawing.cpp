/*
 * Draws the cards and the knock card with the graphics library's lines, bars and flood fills.
 * buildSuitPictures paints each suit in black on white on a scratch area and copies it into
 * suitPictures; drawCardFace later stamps that copy and recolours it for a red suit. drawCard
 * builds on drawCardFace: it takes its place from the shared cardX and cardY, works out the hand
 * slot from cardX and adds the bars that the tags in playerHand and computerHand call for.
 */
#include "table/card_drawing.h"

#include <string>

#include "cards/cards.h"
#include "platform/video/graphics.h"
#include "settings/settings.h"
#include "table/layout.h"

namespace {

// The scratch area the suit pictures are drawn on, and the rectangle each is taken from.
constexpr ScreenRect scratchArea = {20, 30, 79, 76};
constexpr ScreenRect pictureArea = {42, 43, 54, 53};

// Sets outline and fill to one colour, so that floodfill, which stops at that colour, merges a
// shape with its outline.
void useColour(int colour) {
  setcolor(colour);
  setfillstyle(1, colour);
}

void fillScratch(int colour) {
  setfillstyle(1, colour);
  bar(scratchArea.x1, scratchArea.y1, scratchArea.x2, scratchArea.y2);
}

// getimage writes as many bytes as the rectangle needs, so the buffer must already have the size
// that imagesize gave.
void capture(std::vector<unsigned char>& picture) {
  getimage(pictureArea.x1, pictureArea.y1, pictureArea.x2, pictureArea.y2, picture.data());
}

void drawDiamond() {
  useColour(0);
  moveto(48, 43);
  linerel(-5, 5);
  linerel(5, 5);
  linerel(5, -5);
  linerel(-5, -5);
  floodfill(48, 46, 0);
}

void drawHeart() {
  useColour(0);
  moveto(42, 46);
  linerel(6, 6);
  linerel(6, -6);
  circle(45, 46, 3);
  circle(51, 46, 3);
  // The outlines split the inside into three closed areas, the tip and the two lobes, so each
  // needs its own fill.
  floodfill(48, 51, 0);
  floodfill(45, 46, 0);
  floodfill(51, 46, 0);
  // Takes the outermost point off each lobe.
  putpixel(42, 46, 15);
  putpixel(54, 46, 15);
}

void drawClub() {
  useColour(0);
  rectangle(47, 46, 49, 49);
  rectangle(45, 50, 51, 51);
  floodfill(48, 48, 0);
  circle(48, 44, 2);
  circle(44, 47, 2);
  circle(52, 47, 2);
  floodfill(48, 44, 0);
  floodfill(44, 47, 0);
  floodfill(52, 47, 0);
}

void drawSpade() {
  useColour(0);
  rectangle(47, 48, 49, 50);
  rectangle(45, 51, 51, 52);
  floodfill(48, 49, 0);
  moveto(43, 48);
  linerel(5, -5);
  linerel(5, 5);
  circle(45, 48, 2);
  circle(51, 48, 2);
  floodfill(45, 48, 0);
  floodfill(51, 48, 0);
  floodfill(48, 45, 0);
}

// A 10 gives only its first digit; drawCardFace adds the "0" as a second glyph. The default turns
// 0 and 2..9 into their digit: 48 + 7 is 55, the character 7.
std::string rankLetter(int rank) {
  switch (rank) {
    case 1: return "A";
    case 10: return "1";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::string(1, static_cast<char>(48 + rank));
  }
}

const std::vector<unsigned char>* pictureOf(int suit, const SuitPictures& pictures) {
  switch (suit) {
    case hearts: return &pictures.heart;
    case diamonds: return &pictures.diamond;
    case clubs: return &pictures.club;
    case spades: return &pictures.spade;
    default: return nullptr;
  }
}

struct ScreenPoint {
  int x, y;
};

// Four copies one pixel apart make a bold glyph from the thin stroked font.
void boldText(const std::string& text, const ScreenPoint (&at)[4]) {
  for (const ScreenPoint& p : at) outtextxy(p.x, p.y, text);
}

// A slot outside 1..11 counts as empty.
Card slotOf(const Hand& hand, int slot) { return slot >= 1 && slot <= 11 ? hand[slot] : Card{}; }

// A mark bar from design x fromX to toX, on the rows cardY + top .. cardY + bottom.
void markBar(int fromX, int toX, int top, int bottom) {
  bar(fromX / 2, screenY(cardY + top), toX / 2, screenY(cardY + bottom));
}

// Sets join on the same tag and rank. Runs must descend from slot to slot: a 9 followed by the 8
// of the same suit joins, an 8 followed by the 9 does not.
bool continuesMeld(const Card& card, const Card& next) {
  if (card.meldTag >= setOfThreeTag) return next.meldTag == card.meldTag && next.rank == card.rank;
  return card.meldTag == runTag && next.meldTag == runTag && next.suit == card.suit &&
         next.rank == card.rank - 1;
}

// The run or set bar of the card in slot k, with the bar that joins it to the next slot.
void drawMeldMark(const Hand& hand, int k, int rank, int suit, int top, int bottom) {
  const Card card = slotOf(hand, k);
  if (card.rank != rank || card.suit != suit || card.meldTag == deadwoodTag) return;
  setfillstyle(1, card.meldTag >= setOfThreeTag ? frameColour : highlightColour);
  markBar(cardX, cardX + 56, top, bottom);
  // In slot 2 cardX is 64, so the card's bar covers screen x 32..60 and the joining bar 61..64, up
  // to the next card's left edge.
  if (continuesMeld(card, slotOf(hand, k + 1))) markBar(cardX + 58, cardX + 64, top, bottom);
}

void drawLaidOffMarks(int k) {
  setfillstyle(1, 15);
  if (slotOf(playerHand, k).meldTag == laidOffTag) {
    markBar(cardX, cardX + 56, playerMarkTop, playerMarkBottom);
  }
  if (slotOf(computerHand, k).meldTag == laidOffTag) {
    markBar(cardX, cardX + 56, computerMarkTop, computerMarkBottom);
  }
}

}  // namespace

void buildSuitPictures() {
  const unsigned size = imagesize(pictureArea.x1, pictureArea.y1, pictureArea.x2, pictureArea.y2);
  suitPictures.diamond.assign(size, 0);
  suitPictures.heart.assign(size, 0);
  suitPictures.club.assign(size, 0);
  suitPictures.spade.assign(size, 0);
  // White ground before each suit wipes the one before and gives drawCardFace the border at which
  // its recolouring stops.
  fillScratch(15);
  drawDiamond();
  capture(suitPictures.diamond);
  fillScratch(15);
  drawHeart();
  capture(suitPictures.heart);
  fillScratch(15);
  drawClub();
  capture(suitPictures.club);
  fillScratch(15);
  drawSpade();
  capture(suitPictures.spade);
  fillScratch(0);
  setactivepage(0);
}

void drawCardFace(int x, int y, int rank, int suit, int colour, const SuitPictures& pictures) {
  const std::string letter = rankLetter(rank);
  const int sx = screenX(x);
  const int sy = screenY(y);
  setfillstyle(1, 15);
  bar(sx, sy, sx + cardWidth - 1, sy + cardHeight - 1);
  setcolor(suit < clubs ? colour : 0);
  const int d = rank == 10 ? -3 : 0;
  settextstyle(SMALL_FONT, 0, 7);
  boldText(letter,
           {{sx + 9 + d, sy}, {sx + 9 + d, sy + 1}, {sx + 10 + d, sy}, {sx + 10 + d, sy + 1}});
  if (rank == 10)
    boldText("0", {{sx + 13, sy}, {sx + 13, sy + 1}, {sx + 14, sy + 1}, {sx + 14, sy}});
  const std::vector<unsigned char>* picture = pictureOf(suit, pictures);
  // Before buildSuitPictures has run there is nothing to stamp.
  if (picture != nullptr && !picture->empty()) putimage(sx + 8, sy + 24, picture->data(), 0);
  if (suit < clubs) {
    setfillstyle(1, colour);
    // Starts inside the stamped picture, at its pixel (5, 6), and recolours the black shape up to
    // the white around it.
    floodfill(sx + 13, sy + 30, 15);
  }
}

void drawCard(int rank, int suit) {
  drawCardFace(cardX, cardY, rank, suit, frameColour, suitPictures);
  // Undoes slotX: slot 4 lies at 64 * 3 = 192, and 192 / 64 + 1 = 4.
  const int k = cardX / 64 + 1;
  if (cardY == playerRowY) drawMeldMark(playerHand, k, rank, suit, playerMarkTop, playerMarkBottom);
  if (cardY == computerRowY) {
    drawMeldMark(computerHand, k, rank, suit, computerMarkTop, computerMarkBottom);
  }
  drawLaidOffMarks(k);
}

void drawCardBack(int x, int y) {
  setfillstyle(8, highlightColour);
  setcolor(highlightColour);
  bar(x, y, x + cardWidth - 1, y + cardHeight - 1);
  rectangle(x, y, x + cardWidth - 1, y + cardHeight - 1);
}

void drawKnockCard(int rank, int suit) {
  if (oklahoma) {
    cardX = knockCardPlace.x;
    cardY = knockCardPlace.y;
    if (knocking) {
      drawCard(rank, suit);
    } else {
      // Rank 0 prints as 0; suit 32 has no picture, so only a spade shows its suit while knocking
      // is off.
      drawCard(0, suit == spades ? spades : 32);
    }
    if (suit == spades) {
      setcolor(0);
      // Black just inside the card's edge, then frameColour on the edge and one pixel outside it,
      // 199..229 around a card at 200..228.
      rectangle(201, 64, 227, 104);
      setcolor(frameColour);
      rectangle(200, 63, 228, 105);
      rectangle(199, 62, 229, 106);
    }
    return;
  }
  setfillstyle(1, 15);
  bar(200, 63, 228, 105);
  setcolor(frameColour);
  settextstyle(SMALL_FONT, 0, 7);
  if (knocking) {
    boldText("1", {{207, 64}, {208, 64}, {207, 65}, {208, 65}});
    boldText("0", {{213, 64}, {214, 64}, {213, 65}, {214, 65}});
  } else {
    boldText("0", {{210, 64}, {211, 64}, {210, 65}, {211, 65}});
  }
}

void drawTableLabels() {
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(highlightColour);
  for (const ScreenText& label : tableLabels) outtextxy(label.x, label.y, label.text);
}
