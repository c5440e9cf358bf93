// SPDX-License-Identifier: MIT
// The semifinal, the final and the last match against the host, in English.
#include "story/story_english.h"

// Holds the English words for script steps 93 to 159, covering three matches and the scenes
// between them. It is the third act in storyEnglishActs, and EnglishFor finds a page here by
// comparing step and `when` with those of the script row. Pages that depend on how a match ended
// have one entry per outcome, and the rest use 0. The table is constant data; which page appears
// is decided by the script row looked up, not by anything here.
const EnglishPage storyFinalsEnglish[] = {
    // Semifinal: Léonard again.
    {93, 0, "Professor, your semifinal opponent is... oh! It's the man we met up in the house!"},
    {94, 0,
     "Hello again, Professor. Meeting you in the semifinal must be fate. I'll give it "
     "everything I have, and learn from the master."},
    {95, 0,
     "Ah, Léonard, my boy! So you made it this far too. But R and F at their lowest... a "
     "nasty rule, that. How do you mean to play it?"},
    {96, 0,
     "Who knows? I've only just heard the rule myself. By the way, Professor, would you mind "
     "turning your back while I play? I'd rather not show my hand."},
    {97, 0,
     "Ho ho, a cautious fellow. Very well, we shall wait with our backs turned. Come, my "
     "dear, you turn around too."},
    {98, 0, "Will this do, Léonard?"},
    {99, 0, "Thank you kindly. I'll begin, then. I'll let you know when I'm done."},
    {100, 0, "Professor, we can't see a thing facing this way! It's making me all fidgety."},
    {101, 0,
     "Never mind. If we cannot see, we can think. With R and F at their lowest, poison bites "
     "hard and the F.A. won't climb. So it all hangs on the combo and the rest points."},
    {102, 0,
     "Points left unspent add to the score with every bite. As none can go into R or F, one "
     "must think hard where they go. How one uses them is the key to this match."},
    {104, 0, "Sorry to keep you waiting, Professor. You may turn around now."},
    {105, 0, "Wh... %s!? Under these rules!? Professor, he's really good...!"},
    {106, 0,
     "Hm... rather too good for a rule he's never played before. No matter. I shall play my "
     "own way."},
    {107, 0,
     "(Heh heh... 'only just heard the rule'? A lie. I wormed it out of the Count's butler "
     "beforehand.)"},
    {108, 0,
     "(Knowing R and F would be at their lowest, I could practise all I liked. Not even the "
     "Professor can win cold. The final is mine...!)"},
    {110, OnLoss,
     "Ha ha, bad luck, Professor. Under these rules, preparation made all the difference."},
    {110, OnWin, "Phew... it seems I've won, somehow."},
    {110, OnWideWin,
     "Im-impossible...!? He's playing this cold! How could he score like "
     "that...!?"},
    {111, OnLoss,
     "Professor... How could he score so much...? He said the rule was new to "
     "him..."},
    {111, OnWin,
     "No... And after all my practice beforehand... Ah! I mean, er... forget I said that. "
     "...I concede. You win, Professor."},
    {111, OnWideWin,
     "...I concede. A complete defeat. To be left so far behind, after all my practice "
     "beforehand..."},
    {112, OnLoss,
     "Herd the bacteria into one spot, then eat the swarm.\nMake good use of the rest-point "
     "bonus too."},
    {112, OnWin,
     "Oh? 'Practice beforehand', you say? Léonard, did you know this rule in advance? ...Come "
     "now, tell me the truth."},
    {112, OnWideWin,
     "Did you just say 'after all my practice beforehand'? Léonard, did you know this rule in "
     "advance? ...Come now, tell me the truth."},
    {113, OnAnyWin,
     "...Yes. The truth is, I quietly got the semifinal rule out of the Count's butler."},
    {114, 0, "That was a low trick. I'm truly sorry..."},
    {115, 0,
     "Whaaat!? That's cheating! So that's why he said 'go easy on me'! Professor, let's tell "
     "the Count on him!"},
    {116, 0,
     "Now, now. The match is decided; let that be the end of it. Forewarned or not, no one "
     "always wins: that's this sport. Next time, Léonard, let us play fair and square, eh?"},
    // The final's rule: green bacteria only.
    {117, 0,
     "Magnificent semifinals, both of you! And now, at last, the final! To the two who "
     "remain, I grant one last special rule!"},
    {118, 0,
     "In the final, every bacterium will be green! No reds, no blues. Greens are slow to "
     "swarm: how high can you score with them alone? Show me your skill!"},
    {119, 0,
     "The Professor faces a brilliant young woman who fought her way here! Give it your all, "
     "both of you! Let the final begin! En garde!"},
    // Final: Sylvia.
    {121, 0,
     "So you're the famous Professor. I'm Sylvia. I'm glad it's you I'm facing in the "
     "final."},
    {122, 0,
     "My, to come this far so young is no small feat. Greens only is a tricky rule, Sylvia. "
     "How do you mean to tackle it?"},
    {123, 0,
     "Sylvia... isn't she the genius who became a university professor so young...!? "
     "Professor, she's the real deal!"},
    {124, 0,
     "Heh, thank you. But titles don't matter here. With only greens, I just wait for a swarm "
     "and eat it in one go. If it goes by the numbers, I can't lose."},
    {125, 0,
     "Ho ho, brimming with confidence! But living things seldom go by the numbers, my dear. "
     "Let us see what you can do."},
    {126, 0, "Well then, we shall turn our backs again."},
    {127, 0, "Oh, how considerate. Thank you. Then I'll begin."},
    {128, 0, "Backs turned again, Professor... But Sylvia doesn't seem the type to cheat."},
    {129, 0,
     "Quite. That young lady has honest eyes. Now, green bacteria breed by scattering around "
     "the parent. They don't come at you like reds, nor run away like blues."},
    {130, 0,
     "So they're slow to swarm. But be patient, and a swarm always forms; then you eat it in "
     "one go. And the higher the Fluidity (F), the easier the score climbs."},
    {132, 0, "All done. You can turn around now."},
    {133, 0,
     "Even with greens only, it's all in the method. My score is %s. Now, your "
     "turn, Professor."},
    {134, 0, "Well, splendid. Then let me show you what an old man still has in him."},
    {136, OnLoss, "Just as calculated. No hard feelings, Professor."},
    {136, OnWin, "Phew... I've won, just barely."},
    {136, OnWideWin, "No way... By my calculations I should have won. And by such a margin..."},
    {137, OnLoss, "Hmm... I hadn't the patience to wait for the green swarms..."},
    {137, OnWin,
     "...I lost. By the narrowest of margins. Things don't always go by the numbers, do they? "
     "Living things are fascinating."},
    {137, OnWideWin,
     "Ho ho, waiting for the swarms paid off. Living things don't move by calculation alone, "
     "you know."},
    {138, OnLoss, "Professor... we were so close to winning it all..."},
    {138, OnWin,
     "Professor, I learned a lot from how you play. At the next tournament, I'll win for sure. "
     "Until then, don't lose to anyone."},
    {138, OnWideWin,
     "A total defeat. Calculation alone can't reach you, it seems. But one day I'll catch up "
     "with you. Until then, don't lose to anyone, Professor."},
    {139, OnLoss,
     "Greens are hard to herd, but still go for swarms.\nA higher Fluidity (F) makes the "
     "score climb more easily."},
    {139, OnWin, "I look forward to it, Sylvia. Let us have another fine match next time."},
    {139, OnWideWin,
     "Ho ho, I look forward to it, Sylvia. But this old man has no plans to lose just yet."},
    {140, OnWin,
     "Heh, it's a promise. I won't lose next time. ...And congratulations on winning, "
     "Professor."},
    {140, OnWideWin,
     "Heh, bring it on. I won't lose next time. ...And congratulations on winning, "
     "Professor."},
    // The last match: the host himself.
    {141, 0, "Hooray! Professor, you won! You're the champion!"},
    {143, 0, "Not so fast!!"},
    {144, 0, "C-Count Valden...!?"},
    {145, 0,
     "It is too soon to claim victory! If you want the title of First Champion, you must "
     "first defeat... ME!"},
    {146, 0, "Whaaat!? You're going to play against the Count!?"},
    {147, 0,
     "Ho ho, I see. So the last opponent is the father of the sport himself. Very well, I "
     "accept."},
    {148, 0,
     "Wahahaha! That's the spirit! No special rules: a straight fight. I go first. Now "
     "witness the might of the sport's creator!"},
    {149, 0, "No one knows this device better than I! Professor, do try to keep me entertained!"},
    {150, 0, "Professor, the Count looks really strong...! He did invent the sport, after all."},
    {151, 0,
     "True. But I've learned a great deal on the way here. Keep the combo alive, hold the "
     "F.A. up, mind the stamina. I shall throw everything I've learned at him."},
    {153, 0, "Behold! My score: %s! Now, Professor, can you beat THAT?"},
    {154, 0,
     "My... the creator indeed; a splendid score. Well then, shall we play the last match?"},
    {156, OnLoss, "Wahahaha! You are no match for me yet! Come back when you're ready, Professor!"},
    {156, OnWin, "Wh-what...!? I... have lost...!? That anyone could surpass me at this sport...!"},
    {156, OnWideWin,
     "Im-impossible...! Left so far behind! I, who built this very device...! Wa... "
     "wahaha... Splendid. Truly splendid...!"},
    {157, OnLoss,
     "Hmm... a formidable opponent, as expected. My game still has a way to go, it seems."},
    {157, OnWin, "Phew... that was razor-thin. Thank you for a fine match, Count."},
    {157, OnWideWin,
     "Ho ho, I believe this match is mine. It looks like a game, but this sport runs deep. "
     "You've made something fine, Count."},
    {158, OnLoss,
     "Throw every winning tactic you've found at him.\nHolding on when nearly dried up can "
     "score hugely!"},
    {158, OnWin,
     "...I concede. Professor, you are the true champion! Everyone, behold the birth of a new "
     "champion!"},
    {158, OnWideWin,
     "...A total defeat. Professor, you are the true champion! Everyone, behold the birth of "
     "a new champion!"},
    {159, OnAnyWin, "We shall now hold the award ceremony! Professor, young lady, come this way!"},
};
// Counts entries rather than bytes, and is the limit EnglishFor loops to through storyEnglishActs.
// It must be taken from this table: a count borrowed from a longer one would make the search read
// past the end, and one from a shorter table would hide the last pages.
const int storyFinalsEnglishCount = sizeof storyFinalsEnglish / sizeof storyFinalsEnglish[0];
