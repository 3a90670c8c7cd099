// The functions of the page's JavaScript layer (platform/web/web_canvas.js, web_audio.js) that
// the backend calls. Matrices are canvas matrices (a, b, c, d, e, f).
#pragma once

#include <cstdint>

extern "C" {
int tw_screen_width();
int tw_screen_height();
double tw_pixel_ratio();
int tw_sprite_id(const char* name);
void tw_begin(int width, int height, int toTarget);
// Paints the screen's canvas again only inside count boxes (x, y, width, height in canvas pixels).
void tw_begin_regions(const float* boxes, int count);
void tw_end();
void tw_rect(float a, float b, float c, float d, float e, float f, float w, float h, float r,
             float g, float bl, float alpha, float radius);
int tw_image(int id, float a, float b, float c, float d, float e, float f, float w, float h,
             float r, float g, float bl, float alpha);
void tw_text(const char* text, int length, float a, float b, float c, float d, float e, float f,
             float w, float h, float size, int align, int bold, int wrap, float r, float g,
             float bl, float alpha);
void tw_texture(int key, double version, const uint8_t* pixels, int tw, int th, int bpp, float a,
                float b, float c, float d, float e, float f, float w, float h, float r, float g,
                float bl, float alpha);
void tw_forget_texture(int key);
int tw_read_target(uint8_t* pixels, int width, int height);
// Counts the arrivals of pictures (each sheet's), and the times the browser gave the canvas
// back blank.
int tw_pictures_version();
int tw_canvas_version();
// Whether the page has the sprite's picture (2), awaits it (1) or has none of that name (0).
int tw_sprite_state(int id);
void tw_presented(int frame);
// A whole canvas painted in parts off screen: begun (cleared to black), drawn on again inside a
// band of rows, that drawing done now, shown on the screen's canvas in one copy, or dropped.
void tw_stage_begin(int width, int height);
void tw_stage_resume(float y, float height);
void tw_stage_flush();
void tw_stage_show();
void tw_stage_drop();
// Calls tessaly_paint_part() in a task of its own.
void tw_post_paint_part();

int tw_audio_init();
int tw_audio_has(const char* name);
// source is the number that tw_audio_stop and tw_audio_volume take later.
void tw_audio_play(int source, const char* name, int oneShot, int loop, float volume);
void tw_audio_stop(int source);
void tw_audio_volume(int source, float volume);
double tw_audio_length(const char* name);
int tw_audio_playing();
}
