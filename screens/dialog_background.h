// The picture behind a small dialog, stretched over the dialog's rectangle and
// faded with the dialog's opacity while it appears.
#pragma once

class CTexture;
class CDialog;

void drawDialogBackground(CTexture* texture, const CDialog& dialog, float alpha);
