#include "SymbolNames.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct Row
{
    std::u16string_view name;
    char32_t codepoint;
};

// Symbol names the screens use, sorted by name, and the Material Icons
// glyph drawn for each (the icon's own name follows as a comment).
constexpr Row kRows[] = {
    { u"4k.tv", 0xE072 }, // _4k
    { u"apple.logo", 0xE320 }, // laptop_mac
    { u"arrow.clockwise", 0xE5D5 }, // refresh
    { u"arrow.counterclockwise", 0xE042 }, // replay
    { u"arrow.down.app.fill", 0xE62A }, // system_update
    { u"arrow.down.circle", 0xF181 }, // arrow_circle_down
    { u"arrow.down.circle.fill", 0xF181 }, // arrow_circle_down
    { u"arrow.down.right.and.arrow.up.left", 0xE5D1 }, // fullscreen_exit
    { u"arrow.right", 0xE5C8 }, // arrow_forward
    { u"arrow.right.circle.fill", 0xEAAA }, // arrow_circle_right
    { u"arrow.triangle.2.circlepath", 0xE627 }, // sync
    { u"arrow.up.arrow.down", 0xE8D5 }, // swap_vert
    { u"arrow.up.left.and.arrow.down.right", 0xE5D0 }, // fullscreen
    { u"arrow.up.right", 0xF1E1 }, // north_east
    { u"aspectratio", 0xE85B }, // aspect_ratio
    { u"backward.fill", 0xE020 }, // fast_rewind
    { u"bold", 0xE238 }, // format_bold
    { u"bolt.fill", 0xEA0B }, // bolt
    { u"books.vertical", 0xE02F }, // library_books
    { u"calendar", 0xE935 }, // calendar_today
    { u"calendar.badge.clock", 0xE616 }, // event_note
    { u"captions.bubble", 0xE01C }, // closed_caption
    { u"chart.bar.xaxis", 0xE26B }, // bar_chart
    { u"checkmark", 0xE5CA }, // check
    { u"checkmark.circle", 0xE92D }, // check_circle_outline
    { u"checkmark.circle.fill", 0xE86C }, // check_circle
    { u"chevron.down", 0xE5CF }, // expand_more
    { u"chevron.left", 0xE5CB }, // chevron_left
    { u"chevron.right", 0xE5CC }, // chevron_right
    { u"circle.lefthalf.filled", 0xEB37 }, // contrast
    { u"circle.righthalf.filled", 0xEB37 }, // contrast
    { u"clock", 0xE8B5 }, // schedule
    { u"clock.arrow.circlepath", 0xE889 }, // history
    { u"clock.badge.xmark", 0xF17D }, // history_toggle_off
    { u"display", 0xE30C }, // desktop_windows
    { u"dot.radiowaves.left.and.right", 0xE51E }, // sensors
    { u"ellipsis", 0xE5D3 }, // more_horiz
    { u"exclamationmark.octagon.fill", 0xE160 }, // report
    { u"exclamationmark.triangle", 0xF083 }, // warning_amber
    { u"exclamationmark.triangle.fill", 0xE002 }, // warning
    { u"face.smiling.fill", 0xE813 }, // sentiment_satisfied
    { u"figure.2.and.child.holdinghands", 0xF1A2 }, // family_restroom
    { u"figure.child", 0xEB41 }, // child_care
    { u"film", 0xE02C }, // movie
    { u"film.fill", 0xE02C }, // movie
    { u"film.stack", 0xE04A }, // video_library
    { u"flag.fill", 0xE153 }, // flag
    { u"folder", 0xE2C8 }, // folder_open
    { u"folder.fill", 0xE2C7 }, // folder
    { u"forward.fill", 0xE01F }, // fast_forward
    { u"gauge.with.dots.needle.0percent", 0xE9E4 }, // speed
    { u"gauge.with.dots.needle.100percent", 0xE9E4 }, // speed
    { u"gauge.with.dots.needle.50percent", 0xE9E4 }, // speed
    { u"gearshape", 0xE8B8 }, // settings
    { u"gearshape.fill", 0xE8B8 }, // settings
    { u"globe", 0xE894 }, // language
    { u"globe.europe.africa.fill", 0xE80B }, // public
    { u"gobackward.10", 0xE059 }, // replay_10
    { u"goforward.10", 0xE056 }, // forward_10
    { u"heart", 0xE87E }, // favorite_border
    { u"heart.fill", 0xE87D }, // favorite
    { u"heart.slash", 0xEAC2 }, // heart_broken
    { u"house", 0xE88A }, // home
    { u"house.fill", 0xE88A }, // home
    { u"icloud.and.arrow.up", 0xE2C3 }, // cloud_upload
    { u"info.circle", 0xE88F }, // info_outline
    { u"info.circle.fill", 0xE88E }, // info
    { u"internaldrive", 0xE1DB }, // storage
    { u"key", 0xE0DA }, // vpn_key
    { u"link", 0xE157 }, // link
    { u"list.bullet", 0xE241 }, // format_list_bulleted
    { u"list.bullet.rectangle", 0xE0EE }, // list_alt
    { u"list.bullet.rectangle.fill", 0xE0EE }, // list_alt
    { u"lock", 0xE899 }, // lock_outline
    { u"lock.shield.fill", 0xE32A }, // security
    { u"magnifyingglass", 0xE8B6 }, // search
    { u"moon.fill", 0xE51C }, // dark_mode
    { u"movieclapper", 0xE02C }, // movie
    { u"music.note", 0xE405 }, // music_note
    { u"newspaper.fill", 0xEB81 }, // newspaper
    { u"paintpalette", 0xE40A }, // palette
    { u"pause.fill", 0xE034 }, // pause
    { u"pencil", 0xE3C9 }, // edit
    { u"person", 0xE7FF }, // person_outline
    { u"person.2.fill", 0xE7FB }, // people
    { u"person.2.slash", 0xE510 }, // person_off
    { u"person.circle", 0xE853 }, // account_circle
    { u"person.crop.circle.badge.checkmark", 0xE174 }, // how_to_reg
    { u"pip", 0xE911 }, // picture_in_picture_alt
    { u"play.circle", 0xE039 }, // play_circle_outline
    { u"play.fill", 0xE037 }, // play_arrow
    { u"play.rectangle", 0xF06A }, // smart_display
    { u"play.rectangle.on.rectangle", 0xE04A }, // video_library
    { u"play.tv.fill", 0xE639 }, // live_tv
    { u"plus", 0xE145 }, // add
    { u"plus.circle", 0xE148 }, // add_circle_outline
    { u"plus.circle.fill", 0xE147 }, // add_circle
    { u"plus.rectangle.on.folder", 0xE2CC }, // create_new_folder
    { u"popcorn.fill", 0xE54D }, // local_movies
    { u"questionmark.circle.fill", 0xE887 }, // help
    { u"rectangle.fill", 0xE3C3 }, // crop_landscape
    { u"rectangle.grid.2x2", 0xE9B0 }, // grid_view
    { u"rectangle.stack.fill", 0xE53B }, // layers
    { u"server.rack", 0xE875 }, // dns
    { u"shield.lefthalf.filled", 0xE9E0 }, // shield
    { u"sidebar.left", 0xF114 }, // view_sidebar
    { u"sidebar.right", 0xF114 }, // view_sidebar
    { u"sparkles", 0xE65F }, // auto_awesome
    { u"speaker.slash.fill", 0xE04F }, // volume_off
    { u"speaker.wave.1.fill", 0xE04E }, // volume_mute
    { u"speaker.wave.2", 0xE04D }, // volume_down
    { u"speaker.wave.2.fill", 0xE04D }, // volume_down
    { u"speaker.wave.3.fill", 0xE050 }, // volume_up
    { u"speedometer", 0xE9E4 }, // speed
    { u"sportscourt.fill", 0xEA2F }, // sports_soccer
    { u"square.and.arrow.up", 0xE6B8 }, // ios_share
    { u"square.dashed", 0xE3C2 }, // crop_free
    { u"square.grid.2x2", 0xE9B0 }, // grid_view
    { u"square.grid.2x2.fill", 0xE5C3 }, // apps
    { u"star.fill", 0xE838 }, // star
    { u"sun.max", 0xE518 }, // light_mode
    { u"tag", 0xE893 }, // label_outline
    { u"textformat.size", 0xE245 }, // format_size
    { u"theatermasks.fill", 0xEA66 }, // theater_comedy
    { u"trash", 0xE92E }, // delete_outline
    { u"tray", 0xE156 }, // inbox
    { u"tray.and.arrow.down", 0xE168 }, // move_to_inbox
    { u"tv", 0xE333 }, // tv
    { u"tv.and.mediabox", 0xE998 }, // connected_tv
    { u"tv.fill", 0xE333 }, // tv
    { u"tv.slash", 0xE647 }, // tv_off
    { u"tv.slash.fill", 0xE647 }, // tv_off
    { u"wand.and.rays", 0xE663 }, // auto_fix_high
    { u"wand.and.stars", 0xE663 }, // auto_fix_high
    { u"wifi", 0xE63E }, // wifi
    { u"wrench.and.screwdriver.fill", 0xE869 }, // build
    { u"xmark", 0xE5CD }, // close
    { u"xmark.circle", 0xE888 }, // highlight_off
    { u"xmark.circle.fill", 0xE5C9 }, // cancel
};

constexpr bool sortedByName()
{
    for (std::size_t i = 1; i < std::size(kRows); ++i) {
        if (!(kRows[i - 1].name < kRows[i].name))
            return false;
    }
    return true;
}
static_assert(sortedByName(), "symbol rows must stay sorted by name, without duplicates");

} // namespace

std::optional<char32_t> SymbolNames::codepoint(QStringView name)
{
    const std::u16string_view key(name.utf16(), std::size_t(name.size()));
    const auto it = std::lower_bound(std::begin(kRows), std::end(kRows), key,
        [](const Row &row, std::u16string_view wanted) { return row.name < wanted; });
    if (it == std::end(kRows) || it->name != key)
        return std::nullopt;
    return it->codepoint;
}

QStringList SymbolNames::names()
{
    QStringList all;
    all.reserve(qsizetype(std::size(kRows)));
    for (const Row &row : kRows)
        all.append(QString::fromUtf16(row.name.data(), qsizetype(row.name.size())));
    return all;
}
