// SPDX-License-Identifier: MIT
// The journey in English: the old town, the residence, the gathering and the way down to
// the tournament hall.
#include "story/story_english.h"

// Each row gives a step, an outcome value and the English text; the outcome is 0 throughout, as no
// page here varies with a match result. Texts are wrapped to the box StoryPageBox gives the script
// row: 500 px (590 less 90) and three lines for dialogue, 135 px (455 less 320) and one line for
// an exclamation. Adjacent literals join with nothing between them, so a piece that stops in
// mid-sentence needs its trailing space. Steps such as 5 and 9 have no row, and DrawLines prints
// nothing when EnglishFor finds no page.
const EnglishPage storyPrologueEnglish[] = {
    // Arrival in the old town.
    {2, 0, "At last!"},
    {3, 0, "Professor, this is the town from the invitation!"},
    {4, 0,
     "Quite so. Cobbles, clock tower and all, unchanged for centuries. Our host, Count "
     "Valden, is of the town's oldest family. Why he sent for us, his house will tell."},
    // In front of the residence.
    {6, 0,
     "Wow...! That's not a mansion, that's a castle! And it looks like there are other guests "
     "at the gate."},
    {7, 0,
     "Hm, some familiar faces. Fellows from the Academy. So we are not the only ones "
     "invited, it seems."},
    {8, 0, "Nothing but scientists... What's going to happen? Professor, my heart's racing!"},
    // Inside the residence: the later semifinal opponent.
    {10, 0,
     "It's just as grand inside. Look at that painted ceiling... Oh, Professor, there's a "
     "gentleman over there."},
    {11, 0, "He's looking our way. Someone you know? ...Now he's coming over, all smiles."},
    {12, 0,
     "Well, well! What an honour to meet the famous Professor. My name is Léonard; I study "
     "microorganisms. You too received an invitation from the Count, I take it?"},
    {13, 0,
     "I did. Yet it says not a word about what we're to do, only 'a contest of wits and skill "
     "for scientists'. Have you heard anything more, my boy?"},
    {14, 0,
     "A contest... You don't think it's a research conference? I didn't bring a single "
     "slide...!"},
    {15, 0,
     "Ha ha, never fear, I doubt it's a conference. The Count is terribly fond of games. I'm "
     "sure he has some grand surprise in store for us."},
    {16, 0,
     "Oh, it's nearly time to gather in the hall. Until later, Professor. Do go easy "
     "on me."},
    {17, 0,
     "'Go easy on me'...? It sounded like he knows something. He seemed nice, but it's "
     "bugging me a little."},
    {18, 0, "Hm. Well, we shall find out soon enough. Let us head to the hall ourselves."},
    // The gathering and the host's welcome.
    {20, 0,
     "Wow, what a crowd... They were all invited? Oh, Professor! A very distinguished "
     "gentleman is coming this way!"},
    {21, 0,
     "Ah, Professor! Welcome, welcome to my humble abode! I am the master of this house, "
     "Count Valden! To host so eminent a scholar is an honour indeed!"},
    {22, 0,
     "The honour is mine, Count. Though your invitation was rather mysterious. Just what is "
     "it you mean to have us compete at?"},
    {23, 0,
     "Wahahaha! Now that would spoil the surprise! I will say only this: it will test your "
     "brains and your steady hand. Prepare to be amazed!"},
    {24, 0,
     "Professor, the Count is quite something, isn't he? Brains and a steady hand... what "
     "could that mean? Surely not arm wrestling?"},
    {25, 0,
     "Ho ho! With these twigs for arms, I'd lose before we began. They say the Count has "
     "long collected ancient relics. Perhaps his surprise has to do with those."},
    {26, 0,
     "Ladies and gentlemen! Welcome, one and all! Every one of you is a scientist of renown: "
     "the finest minds, hand-picked by yours truly!"},
    {27, 0,
     "Tonight you shall take up a new sport of my own devising: Zentaris! You will steer an "
     "artificial amoeba and have it devour bacteria!"},
    {28, 0,
     "The more it eats, and the more artfully, the higher the score. A sport of wits, skill "
     "and nerve! And tonight, its very first tournament begins!"},
    {29, 0,
     "The winner shall receive the title of First Zentaris Champion, a fabulous cash prize "
     "and a glorious shield! Let all who dare show what they can do!"},
    {30, 0, "The arena lies beneath this very house. Come, follow me! Wahahaha!"},
    {31, 0, "A sport where an amoeba eats bacteria...!? Professor, that's exactly your field!"},
    {32, 0,
     "An artificial amoeba, eh? Now this is getting interesting. Never mind the prize; it's "
     "the workings I want to see. Very well, we shall enter. Down we go."},
    // The corridor and the hidden staircase.
    {34, 0,
     "Professor, look! There's a staircase hidden behind the wall! How far down does it "
     "go...? It's a bit scary."},
    {35, 0,
     "A secret staircase! The Count does love his theatrics. Mind your step; we'll "
     "take it slowly."},
    // The underground hall.
    {37, 0,
     "Wow...! A great hall like this, underground! Professor, there are strange patterns "
     "carved on every pillar and wall."},
    {38, 0,
     "This stonework is... very old indeed. Far older than the house. So it was built "
     "on top of ruins."},
    // The ancient device.
    {40, 0, "Professor, what's that big machine?"},
    {41, 0,
     "Oh... my word. A device left by an ancient civilisation. I've only ever seen it named "
     "in old texts: a device for growing living cells in a round dish and watching them."},
    {42, 0,
     "Ancient people, studying bacteria...!? Then the Count's sport... did he model it on "
     "this device?"},
    {43, 0,
     "Most likely. It seems the ancients steered artificial life in here and fed it microbes "
     "to study it. The Count must have rebuilt the mechanism and made a sport of it."},
    {44, 0,
     "Technology like that, thousands of years ago... But why did their civilisation vanish? "
     "They could build something this amazing."},
    {45, 0,
     "No one knows yet. A mystery it remains. Come, the Count is calling us. To the "
     "stage."},
    // The stage and the rules.
    {47, 0,
     "Behold, tonight's stage! You will play in pairs, one after the other on this device. "
     "Whoever goes second must beat the first one's score. Winners go through!"},
    {48, 0,
     "Mark you, the rules may change from round to round. I shall announce them as we go, so "
     "listen well! A flexible mind is a scientist's truest weapon!"},
    {49, 0, "And now, let round one begin! Good luck to you all! Wahahahaha!"},
    {50, 0,
     "Rules that change halfway through? We'll have to stay sharp. Professor, I'll back you "
     "up all the way!"},
    {51, 0, "Good. I'm counting on you, my dear."},
};
// Worked out from the array, so adding or removing a page needs no second edit. It belongs beside
// the definition, because sizeof needs the full length, which only the initialiser fixes.
const int storyPrologueEnglishCount = sizeof storyPrologueEnglish / sizeof storyPrologueEnglish[0];
