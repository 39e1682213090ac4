#pragma once

// Content names of files the game shares between several screens. Names are relative to the
// content folder and resolved by the engine's file utilities.

namespace FONT {
inline constexpr const char* GAME_FONT = "fonts/Dimbo Regular.ttf";
inline constexpr const char* UI_FONT = "fonts/mplus-1p-bold.ttf";
} // namespace FONT

namespace IMAGEPATH {
inline constexpr const char* OK_BUTTON = "res/UI/Resume.png";
inline constexpr const char* OK_BUTTON_PRESSED = "res/UI/ResumePressed.png";
inline constexpr const char* CANCEL_BUTTON = "res/UI/Home.png";
inline constexpr const char* CANCEL_BUTTON_PRESSED = "res/UI/HomePressed.png";
inline constexpr const char* BACKGROUND_IMAGE = "res/UI/pause panel.png";
/// Drawn over the button the keyboard has chosen, tinted.
inline constexpr const char* FOCUS_RING = "res/UI/white.png";
} // namespace IMAGEPATH

namespace SOUND {
inline constexpr const char* MENU_MUSIC = "res/Sounds/Casual Game Music 18.mp3";
inline constexpr const char* GAME_MUSIC = "res/Sounds/Casual Game Music 01.mp3";
inline constexpr const char* ASSEMBLE_PICKUP = "res/Sounds/assemblePickup.mp3";
inline constexpr const char* WHOOSH = "res/Sounds/Whoosh 07.mp3";
inline constexpr const char* WATER_FLOW_LOOP_2 = "res/Sounds/waterFlowLooped2.mp3";
inline constexpr const char* WATER_FLOW_LOOP = "res/Sounds/waterFlowLooped.mp3";
inline constexpr const char* BRUSH_LOOP = "res/Sounds/BrushLoop.mp3";
inline constexpr const char* BUTTON_CLICK = "res/Sounds/buttonClick.mp3";
inline constexpr const char* MAGIC_CHIMES = "res/Sounds/Magic Chimes 05.mp3";
inline constexpr const char* YOU_WIN = "res/Sounds/You Win (3).mp3";
/// Folder of the pets' happy sounds; the catalogue's "HappySound" is appended unchanged.
inline constexpr const char* ANIMAL_SOUNDS_DIR = "res/Sounds/AnimalSounds/";
} // namespace SOUND

namespace SKELETON {
inline constexpr const char* PETS = "res/Pets/Pets";
inline constexpr const char* TUTORIAL_ARROW_JSON = "res/UI/tutorial_arrow.json";
inline constexpr const char* TUTORIAL_ARROW_ATLAS = "res/UI/tutorial_arrow.atlas";
/// Folder of the vehicle skeletons; the catalogue's "Vehicle" plus ".json" / ".atlas".
inline constexpr const char* VEHICLES_DIR = "res/Animations/";
} // namespace SKELETON

namespace DATAPATH {
inline constexpr const char* GAME_DATA = "res/GameData.plist";
} // namespace DATAPATH
