// Cards written as text in tests: "9H 8H 7H KS KD 3D 2C", rank A 2-9 T J Q K,
// suit H D C S, "--" for an empty slot.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/cards.h"

namespace notation {

inline constexpr const char* rankLetters = "A23456789TJQK";
inline constexpr const char* suitLetters = "HDCS";  // hearts 3 .. spades 6

inline Card cardFrom(const std::string& word) {
  if (word == "--") return Card{};
  const std::string ranks = rankLetters;
  const std::string suits = suitLetters;
  if (word.size() != 2 || ranks.find(word[0]) == std::string::npos ||
      suits.find(word[1]) == std::string::npos)
    throw std::invalid_argument("not a card: \"" + word + "\"");
  return Card{int(ranks.find(word[0])) + 1, int(suits.find(word[1])) + hearts, 0};
}

inline std::vector<Card> cardsFrom(const std::string& text) {
  std::istringstream words(text);
  std::vector<Card> cards;
  std::string word;
  while (words >> word) cards.push_back(cardFrom(word));
  return cards;
}

// Fills slots 1.. in order; the slots after the last card are empty.
inline Hand handFrom(const std::string& text) {
  const std::vector<Card> cards = cardsFrom(text);
  if (cards.size() > 11) throw std::invalid_argument("more than 11 cards: \"" + text + "\"");
  Hand hand;
  for (std::size_t i = 0; i < cards.size(); ++i) hand[int(i) + 1] = cards[i];
  return hand;
}

inline std::string textOf(const Card& card) {
  if (card.rank == 0 && card.suit == 0) return "--";
  const bool known =
      card.rank >= 1 && card.rank <= 13 && card.suit >= hearts && card.suit <= spades;
  // append, not "?" + ...: g++ 12 warns wrongly of overlap on the latter at -O3
  if (!known)
    return std::string("?").append(std::to_string(card.rank)) + "/" + std::to_string(card.suit);
  return std::string{rankLetters[card.rank - 1], suitLetters[card.suit - hearts]};
}

// Slots 1..last in notation, separated by spaces.
inline std::string textOf(const Hand& hand, int last = 11) {
  std::string text;
  for (int slot = 1; slot <= last; ++slot) {
    if (slot > 1) text += ' ';
    text += textOf(hand[slot]);
  }
  return text;
}

// The meld tags of slots 1..last, one digit each: "1111110000".
inline std::string tagsOf(const Hand& hand, int last = 11) {
  std::string text;
  for (int slot = 1; slot <= last; ++slot) text += std::to_string(hand[slot].meldTag);
  return text;
}

}  // namespace notation
