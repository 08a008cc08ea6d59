#include "modes/minigames/TriviaQuestions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace TriviaQuestions {
namespace {

struct Item {
    const char* question;
    const char* answer;
};

// Easy, medium and hard, one stage each.
constexpr Item kStages[3][QUESTIONS_PER_STAGE] = {
    {
        {"Which planet do we live on?", "earth"},      {"What colour is the sky on a clear day?", "blue"},
        {"How many legs does a spider have?", "eight"}, {"Which animal says moo?", "cow"},
        {"What do bees make?", "honey"},                {"Frozen water is called?", "ice"},
        {"Which fruit is yellow and curved?", "banana"}, {"What is the opposite of hot?", "cold"},
        {"Which bird is a symbol of peace?", "dove"},   {"What do we call a baby cat?", "kitten"},
        {"Which season comes after winter?", "spring"}, {"How many days are in a week?", "seven"},
        {"What gas do plants take in?", "carbon"},      {"The largest ocean is the?", "pacific"},
        {"What shines in the sky by day?", "sun"},      {"Which animal is the king of the jungle?", "lion"},
        {"What do you use to write on a board?", "chalk"}, {"What colour are most leaves?", "green"},
        {"Which month has 28 days most years?", "february"}, {"A triangle has how many sides?", "three"},
        {"Which insect makes silk?", "moth"},           {"What falls from clouds?", "rain"},
        {"Which is the tallest animal?", "giraffe"},    {"What do cows drink?", "water"},
        {"What is a baby dog called?", "puppy"},        {"Which shape is round?", "circle"},
        {"What do we breathe?", "air"},                 {"Which metal is yellow and precious?", "gold"},
        {"Which sense uses the nose?", "smell"},        {"What is the colour of snow?", "white"},
    },
    {
        {"What is the capital of France?", "paris"},    {"Which planet is the red planet?", "mars"},
        {"Who painted the Mona Lisa? (first name)", "leonardo"}, {"What is the largest mammal?", "whale"},
        {"Which organ pumps blood?", "heart"},          {"What is H2O?", "water"},
        {"Which continent is Egypt in?", "africa"},     {"How many continents are there?", "seven"},
        {"What is the capital of Italy?", "rome"},      {"Which gas do we need to breathe?", "oxygen"},
        {"The fastest land animal is the?", "cheetah"}, {"What is the hardest natural material?", "diamond"},
        {"Which instrument has 88 keys?", "piano"},     {"What is the capital of Japan?", "tokyo"},
        {"Which planet has rings you can see?", "saturn"}, {"What is a baby frog called?", "tadpole"},
        {"The Great Wall is in which country?", "china"}, {"Which sea animal has eight arms?", "octopus"},
        {"What is the capital of Spain?", "madrid"},    {"Which bone protects the brain?", "skull"},
        {"What is the boiling point of water in C?", "hundred"}, {"Which river flows through London?", "thames"},
        {"Which language has the most speakers?", "chinese"}, {"Which planet is closest to the sun?", "mercury"},
        {"What is the largest desert?", "sahara"},      {"How many strings does a violin have?", "four"},
        {"Which country is shaped like a boot?", "italy"}, {"What is the main gas of the sun?", "hydrogen"},
        {"What do you call a group of wolves?", "pack"}, {"Which metal is liquid at room heat?", "mercury"},
    },
    {
        {"Which element has the symbol Fe?", "iron"},   {"Which play has a Danish prince?", "hamlet"},
        {"What is the capital of Canada?", "ottawa"},   {"The smallest prime number?", "two"},
        {"Which planet spins on its side?", "uranus"},  {"What is the longest river in Africa?", "nile"},
        {"Which scientist gave us gravity laws?", "newton"}, {"What is the capital of Australia?", "canberra"},
        {"Which blood cells fight germs?", "white"},    {"What is the square root of 81?", "nine"},
        {"Which ancient city had the Colosseum?", "rome"}, {"What is the largest planet?", "jupiter"},
        {"Which element has the symbol Au?", "gold"},   {"Who discovered penicillin? (surname)", "fleming"},
        {"What is the capital of Norway?", "oslo"},     {"Which gas makes balloons float?", "helium"},
        {"Which organ cleans the blood?", "kidney"},    {"Molten rock above ground is?", "lava"},
        {"What is the capital of Egypt?", "cairo"},     {"Which is the hottest planet?", "venus"},
        {"What is the chemical symbol for salt's metal?", "sodium"}, {"Who invented the telephone? (surname)", "bell"},
        {"Which mountain is the tallest?", "everest"},  {"What is the capital of Kenya?", "nairobi"},
        {"How many sides has a hexagon?", "six"},       {"What is frozen carbon dioxide called?", "dry"},
        {"Who wrote The Magic Flute? (surname)", "mozart"}, {"Which ocean is the coldest?", "arctic"},
        {"The currency of Japan is the?", "yen"},       {"What is the capital of Peru?", "lima"},
    },
};

std::string Shuffled(std::string word, int seed) {
    eng::Rng rng(uint64_t(seed) * 2654435761u + 17);
    for (size_t i = word.size(); i > 1; --i) std::swap(word[i - 1], word[size_t(rng.Below(i))]);
    return word;
}

}  // namespace

std::optional<std::string> Find(int stage, int number) {
    if (stage < 0 || stage > 2 || number < 0 || number >= QUESTIONS_PER_STAGE) return std::nullopt;
    const Item& item = kStages[stage][number];
    std::string answer = item.answer;
    std::string row;
    for (char c : answer) {
        if (!row.empty()) row += '|';
        row += char(std::toupper(static_cast<unsigned char>(c)));
        row += '0';
    }
    eng::Json j = {{"isV2", false},
                   {"word", Shuffled(answer, stage * 100 + number)},
                   {"answers", answer},
                   {"dataGrid", {row}},
                   {"question", item.question}};
    return eng::JsonDump(j);
}

std::vector<int> LandmarkEnds() {
    return {QUESTIONS_PER_STAGE - 1, 2 * QUESTIONS_PER_STAGE - 1, 3 * QUESTIONS_PER_STAGE - 1};
}

void Register() {
    eng::Resources::RegisterProvider("MiniGame/Questions/", [](const std::string& path) -> std::optional<std::string> {
        int stage = -1, number = -1;
        char tail = 0;
        if (std::sscanf(path.c_str(), "MiniGame/Questions/Stage_%d/Level_%d%c", &stage, &number, &tail) != 2)
            return std::nullopt;
        if (stage > 0 && number >= stage * QUESTIONS_PER_STAGE) number -= stage * QUESTIONS_PER_STAGE;
        return Find(stage, number);
    });
}

}  // namespace TriviaQuestions
